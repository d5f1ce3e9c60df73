// Over 600 lines in one file: the container site is one COM object, its four interfaces and the engine share its state, and apart they would need it all in a header.
#include "platform/win32/browser.h"

// clang-format off
#include <ole2.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <oleidl.h>
#include <urlmon.h>
// clang-format on

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/inner_html.h"
#include "platform/win32/com_object.h"
#include "platform/win32/units.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// The function-local static makes the registration run once per process, however many hosts are
// built; a failed attempt is not repeated. The class starts with DefWindowProcW, and each host
// puts its own procedure in after its window exists.
void RegisterHostClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = BrowserHost::kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

// Events may pass a string directly or wrapped as a reference to another VARIANT, so one wrapped
// in that way is unwrapped by recursion. A null pointer, a null BSTR or any other type gives an
// empty string.
std::u16string FromVariant(const VARIANT* value) {
    if (value == nullptr) return {};
    if (V_VT(value) == (VT_BYREF | VT_VARIANT)) return FromVariant(V_VARIANTREF(value));
    if (V_VT(value) == VT_BSTR && V_BSTR(value) != nullptr) return FromWide(std::wstring_view(V_BSTR(value), SysStringLen(V_BSTR(value))));
    return {};
}

// The length comes from the BSTR's own prefix, not from a search for a terminator, so embedded
// nulls survive. A null BSTR is a valid empty string in COM.
std::u16string FromBstr(BSTR text) {
    if (text == nullptr) return {};
    return FromWide(std::wstring_view(text, SysStringLen(text)));
}

// Posted to a host window whose control must be closed once the engine's
// callback that unloaded its form has returned.
constexpr UINT kDeferredCloseMessage = WM_APP + 0x4C;
// The window property that carries the site, with a reference of its own, from CloseWhenIdle to
// FinishDeferredClose. Its presence also tells WindowProc that the close message is meant for this
// window.
constexpr const wchar_t* kDeferredSiteProperty = L"ZelkDeferredBrowserSite";

// The document mode of the shown page (5 quirks, 7 the default emulation,
// 8 and up a page's opt-in); 0 when the control does not say.
double DocumentModeOf(IHTMLDocument2* document) {
    // IHTMLDocument6 is asked for at run time because older controls lack it; the mode then stays
    // 0, which PageTextForMode treats like an old page.
    IHTMLDocument6* modern = nullptr;
    double mode = 0;
    if (SUCCEEDED(document->QueryInterface(__uuidof(IHTMLDocument6), reinterpret_cast<void**>(&modern))) && modern) {
        VARIANT value;
        VariantInit(&value);
        // The mode comes in a VARIANT whose number type is not fixed by the signature, so float,
        // double and integer are each accepted and anything else leaves 0.
        if (SUCCEEDED(modern->get_documentMode(&value))) {
            if (V_VT(&value) == VT_R4) mode = V_R4(&value);
            else if (V_VT(&value) == VT_R8) mode = V_R8(&value);
            else if (V_VT(&value) == VT_I4) mode = V_I4(&value);
        }
        VariantClear(&value);
        modern->Release();
    }
    return mode;
}

}  // namespace

std::u16string PageTextForMode(std::u16string html, double documentMode) {
    // From mode 9 the control writes tags in lower case and quotes every value.
    if (documentMode >= 9) return DefaultModeSerialisation(html);
    return html;
}

// Answers the control's question about what it may download and run. The set is a full list rather
// than a change to a default: images, videos and sounds are in both cases, and scriptsOff adds the
// four bits that stop scripts, Java and the running and downloading of ActiveX controls.
HRESULT AmbientProperty(DISPID id, bool scriptsOff, VARIANT* result) {
    if (id != DISPID_AMBIENT_DLCONTROL) return DISP_E_MEMBERNOTFOUND;  // the control's own default
    if (result == nullptr) return E_POINTER;
    VariantInit(result);
    V_VT(result) = VT_I4;
    V_I4(result) = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS |
                   (scriptsOff ? (DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS) : 0);
    return S_OK;
}

// Gives a percentage, rounded by MulDiv: a window at 144 DPI on a 96 DPI system gives 150, and one
// at 96 on a 144 DPI system gives 67. An unknown DPI, zero or below, means no zoom.
int PageZoomFor(int windowDpi, int systemDpi) {
    if (windowDpi <= 0 || systemDpi <= 0) return 100;
    return MulDiv(100, windowDpi, systemDpi);
}

// COM interfaces have no virtual destructor by design: objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class BrowserSite;

// The in-place frame the control sees: the form's top-level window. It
// lives inside its site and shares the site's reference count.
class BrowserFrame final : public IOleInPlaceFrame {
public:
    // Keeps a plain reference to the site without AddRef. The frame is a member of the site, so a
    // counted reference would keep the site alive forever.
    BrowserFrame(IUnknown& site, HWND window) : site_(site), window_(window) {}
    virtual ~BrowserFrame() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // IOleWindow has to be answered here: the site would hand out its in-place site, whose
        // GetWindow gives the child window instead of the top-level one. Other interfaces,
        // IUnknown among them, go to the site.
        if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame)) {
            *out = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
            return S_OK;
        }
        return site_.QueryInterface(riid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return site_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return site_.Release(); }
    // The top-level window is looked up at each call instead of being stored, so the answer stays
    // right if the host is moved under another parent.
    STDMETHODIMP GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = GetAncestor(window_, GA_ROOT);
        return *window != nullptr ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // The frame gives no room for toolbars of the control, so border requests are refused here and
    // in RequestBorderSpace.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    IUnknown& site_;
    HWND window_;
};

// The container side of the control: client site, in-place site, the host
// UI handler (DPI awareness), and the IDispatch that takes both the
// control's ambient property queries and its DWebBrowserEvents2.
class BrowserSite final : public ComObject<BrowserSite, IOleClientSite, IOleInPlaceSite, IDocHostUIHandler, IDispatch>, public BrowserEngine {
public:
    // The cast to IOleClientSite picks one of the several IUnknown bases, since a direct
    // conversion to IUnknown would be ambiguous.
    BrowserSite(Browser& browser, HWND window) : browser_(&browser), window_(window), frame_(*static_cast<IOleClientSite*>(this), window) {}
    virtual ~BrowserSite() = default;

    // Builds the control step by step and returns false at the first step it can't do without.
    // What was obtained by then stays in the members, so the caller must run Close after a
    // failure; Close copes with the ones still null.
    bool Create() {
        if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, reinterpret_cast<void**>(&object_))) ||
            object_ == nullptr) {
            return false;
        }
        // The site must be set before activation, because during DoVerb the control asks it for
        // its window, frame and rectangles.
        if (FAILED(object_->SetClientSite(this))) return false;
        OleSetContainedObject(object_, TRUE);
        RECT rect;
        GetClientRect(window_, &rect);
        if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, window_, &rect))) return false;
        if (FAILED(object_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&web_))) || web_ == nullptr) return false;
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(object_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) && container) {
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &events_)) && events_) {
                // The connection point takes its own reference to this site, which makes a cycle
                // that Unadvise in Close has to break.
                events_->Advise(static_cast<IDispatch*>(this), &cookie_);
            }
            container->Release();
        }
        web_->put_Silent(VARIANT_TRUE);  // script errors of site pages raise no boxes
        // A control without an event connection counts as a failure, since the model would hear
        // nothing of loads, titles or history.
        return cookie_ != 0;
    }

    // Pages follow the scale of the monitor the window is on: the control
    // draws at the system's DPI (the host is DPI aware), zoomed by the ratio.
    void FollowDpi(int windowDpi) {
        // The zoom is remembered as well as applied, because HandleEvent applies it again for each
        // new document.
        zoom_ = PageZoomFor(windowDpi, ScreenDpi().x);
        ApplyZoom();
    }

    // Inside one of the control's callbacks (an event handler runs).
    bool InCallback() const { return callbackDepth_ > 0; }

    // Takes the control apart and may be called again, as each pointer is nulled once released.
    // The caller must hold a reference: Unadvise and SetClientSite(nullptr) drop the control's
    // references to this site, and the last of them would otherwise destroy it in the middle of
    // the method.
    void Close() {
        // Cleared first, so an event raised by the steps below finds no model and Invoke returns
        // at once.
        browser_ = nullptr;
        if (events_ != nullptr) {
            // Events are cut off before Stop, which could otherwise report the end of a load to a
            // form that is going away.
            if (cookie_ != 0) events_->Unadvise(cookie_);
            events_->Release();
            events_ = nullptr;
        }
        if (web_ != nullptr) {
            web_->Stop();
            web_->Release();
            web_ = nullptr;
        }
        if (object_ != nullptr) {
            object_->Close(OLECLOSE_NOSAVE);
            object_->SetClientSite(nullptr);
            object_->Release();
            object_ = nullptr;
        }
    }

    void Resize() {
        if (object_ == nullptr) return;
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) && inPlace) {
            RECT rect;
            GetClientRect(window_, &rect);
            // The same rectangle serves as position and clip, so the control fills the host's
            // whole client area.
            inPlace->SetObjectRects(&rect, &rect);
            inPlace->Release();
        }
    }

    // Offers a key message to the control before the program's message loop handles it. True means
    // the control used it and the caller should not dispatch it again; S_FALSE and errors both
    // count as unused.
    bool TranslateKey(MSG& message) {
        if (web_ == nullptr) return false;
        IOleInPlaceActiveObject* active = nullptr;
        bool used = false;
        if (SUCCEEDED(web_->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) && active) {
            used = active->TranslateAccelerator(&message) == S_OK;
            active->Release();
        }
        return used;
    }

    bool Ready() const { return web_ != nullptr; }
    void SetLive(std::function<bool()> live) { live_ = std::move(live); }

    // BrowserEngine
    void Navigate(const std::u16string& address) override {
        if (web_ == nullptr) return;
        BSTR url = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(address.data()), static_cast<UINT>(address.size()));
        VARIANT empty;
        VariantInit(&empty);
        web_->Navigate(url, &empty, &empty, &empty, &empty);
        SysFreeString(url);
    }
    void Refresh() override {
        if (web_ != nullptr) web_->Refresh();
    }
    void Stop() override {
        if (web_ != nullptr) web_->Stop();
    }
    bool GoBack() override { return web_ != nullptr && canGoBack_ && SUCCEEDED(web_->GoBack()); }
    bool GoForward() override { return web_ != nullptr && canGoForward_ && SUCCEEDED(web_->GoForward()); }
    std::optional<std::u16string> RefreshDirective() override {
        std::optional<std::u16string> content;
        WithDocument([&content](IHTMLDocument2* document) {
            IHTMLDocument3* tree = nullptr;
            if (FAILED(document->QueryInterface(IID_IHTMLDocument3, reinterpret_cast<void**>(&tree))) || tree == nullptr) return;
            IHTMLElementCollection* metas = nullptr;
            BSTR tag = SysAllocString(L"META");
            if (SUCCEEDED(tree->getElementsByTagName(tag, &metas)) && metas) {
                long count = 0;
                metas->get_length(&count);
                for (long i = 0; i < count && !content; ++i) {
                    VARIANT index;
                    VariantInit(&index);
                    V_VT(&index) = VT_I4;
                    V_I4(&index) = i;
                    IDispatch* item = nullptr;
                    if (FAILED(metas->item(index, index, &item)) || item == nullptr) continue;
                    IHTMLMetaElement* meta = nullptr;
                    if (SUCCEEDED(item->QueryInterface(IID_IHTMLMetaElement, reinterpret_cast<void**>(&meta))) && meta) {
                        BSTR equiv = nullptr;
                        BSTR value = nullptr;
                        if (SUCCEEDED(meta->get_httpEquiv(&equiv)) && equiv &&
                            CompareStringOrdinal(equiv, -1, L"refresh", -1, TRUE) == CSTR_EQUAL && SUCCEEDED(meta->get_content(&value))) {
                            content = FromBstr(value);
                        }
                        SysFreeString(equiv);
                        SysFreeString(value);
                        meta->Release();
                    }
                    item->Release();
                }
                metas->Release();
            }
            SysFreeString(tag);
            tree->Release();
        });
        return content;
    }
    std::optional<int> HttpStatus() override { return httpStatus_; }
    std::optional<std::u16string> DocumentMode() override {
        std::optional<std::u16string> mode;
        WithDocument([&mode](IHTMLDocument2* document) {
            const double number = DocumentModeOf(document);
            if (number > 0) mode = FromWide(std::to_wstring(static_cast<int>(number)));
        });
        return mode;
    }
    std::optional<std::u16string> BodyInnerHtml() override {
        if (web_ == nullptr) return std::nullopt;
        std::optional<std::u16string> html;
        IDispatch* dispatch = nullptr;
        if (FAILED(web_->get_Document(&dispatch)) || dispatch == nullptr) return std::nullopt;
        IHTMLDocument2* document = nullptr;
        if (SUCCEEDED(dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document))) && document) {
            IHTMLElement* body = nullptr;
            if (SUCCEEDED(document->get_body(&body)) && body) {
                BSTR inner = nullptr;
                if (SUCCEEDED(body->get_innerHTML(&inner))) html = PageTextForMode(FromBstr(inner), DocumentModeOf(document));
                SysFreeString(inner);
                body->Release();
            }
            document->Release();
        }
        dispatch->Release();
        return html;
    }
    void SetScriptsEnabled(bool enabled) override {
        scriptsOff_ = !enabled;
        if (object_ == nullptr) return;
        IOleControl* control = nullptr;
        if (SUCCEEDED(object_->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control))) && control) {
            control->OnAmbientPropertyChange(DISPID_AMBIENT_DLCONTROL);
            control->Release();
        }
    }
    void Focus() override {
        if (object_ == nullptr) return;
        RECT rect;
        GetClientRect(window_, &rect);
        object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, this, 0, window_, &rect);
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // IUnknown always goes through the IOleClientSite base, as COM compares objects by that
        // one pointer. The events interface is answered with IDispatch, which is what the
        // connection point asks for during Advise.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) *out = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite)) *out = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceFrame) || IsEqualIID(riid, IID_IOleInPlaceUIWindow)) *out = static_cast<IOleInPlaceFrame*>(&frame_);
        else if (IsEqualIID(riid, IID_IDocHostUIHandler)) *out = static_cast<IDocHostUIHandler*>(this);
        else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, DIID_DWebBrowserEvents2)) *out = static_cast<IDispatch*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow of the in-place site: the host child window.
    STDMETHODIMP GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = window_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override {
        // The user clicked into the page (or tabbed into it): the model's focus follows.
        if (browser_ != nullptr && (!live_ || live_())) browser_->Parent().DispatchFocus(browser_);
        return S_OK;
    }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        if (frame) {
            *frame = &frame_;
            // The frame passed out is counted on the site, since the frame forwards AddRef there;
            // the control's Release balances it.
            frame_.AddRef();
        }
        // A null document window tells the control that the frame is also its document window, as
        // in a program without MDI.
        if (document) *document = nullptr;
        if (position) GetClientRect(window_, position);
        if (clip) GetClientRect(window_, clip);
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = GetAncestor(window_, GA_ROOT);
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IDocHostUIHandler: the control's defaults, but DPI aware.
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override {
        if (info == nullptr) return E_POINTER;
        info->dwFlags = DOCHOSTUIFLAG_DPI_AWARE;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*) override { return S_FALSE; }
    STDMETHODIMP HideUI() override { return S_OK; }
    STDMETHODIMP UpdateUI() override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        if (key) *key = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** target) override {
        if (target) *target = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetExternal(IDispatch** dispatch) override {
        if (dispatch) *dispatch = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
        if (out) *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** out) override {
        if (out) *out = nullptr;
        return S_FALSE;
    }

    // IDispatch: ambient properties and the control's events.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
        // Property reads are ambient property queries; the events are method calls.
        if (id == DISPID_AMBIENT_DLCONTROL || (flags & DISPATCH_PROPERTYGET) != 0) return AmbientProperty(id, scriptsOff_, result);
        if (browser_ == nullptr || (live_ && !live_())) return S_OK;  // the form is going away, or the program
        // A handler may unload the form: the control is closed only once the
        // engine's own call has returned (see CloseWhenIdle).
        AddRef();
        ++callbackDepth_;
        HandleEvent(id, params);
        // A close put off inside the call is asked for only now: a message
        // box's own loop under the handler would have run it at once.
        if (--callbackDepth_ == 0 && deferredHost_ != nullptr) PostMessageW(std::exchange(deferredHost_, nullptr), kDeferredCloseMessage, 0, 0);
        Release();
        return S_OK;
    }

    // Closes the control now, or, inside one of its callbacks, from the
    // message loop once the outermost callback has returned (not from a loop
    // that a handler runs inside it); the host window goes then too.
    // True when the close has been put off; the host window then belongs to
    // the deferred close (FinishDeferredClose).
    bool CloseWhenIdle(HWND hostWindow) {
        browser_ = nullptr;
        live_ = nullptr;
        if (!InCallback() || hostWindow == nullptr) {
            Close();
            return false;
        }
        // Out of the form, which is destroyed now, until the close has run.
        ShowWindow(hostWindow, SW_HIDE);
        SetParent(hostWindow, HWND_MESSAGE);
        AddRef();
        SetPropW(hostWindow, kDeferredSiteProperty, static_cast<IOleClientSite*>(this));
        DeferredHosts().push_back(hostWindow);
        deferredHost_ = hostWindow;
        return true;
    }

    // One list for all sites, so that closes still waiting can be finished without their messages,
    // by FinishDeferredCloses. It has no lock: it belongs to the thread that owns the windows,
    // which is also the one that may destroy them.
    static std::vector<HWND>& DeferredHosts() {
        static std::vector<HWND> hosts;
        return hosts;
    }

private:
    // Runs `use` on the shown HTML document, when there is one.
    template <class Use>
    void WithDocument(Use use) {
        if (web_ == nullptr) return;
        IDispatch* dispatch = nullptr;
        if (FAILED(web_->get_Document(&dispatch)) || dispatch == nullptr) return;
        IHTMLDocument2* document = nullptr;
        if (SUCCEEDED(dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document))) && document) {
            use(document);
            document->Release();
        }
        dispatch->Release();
    }

    void ApplyZoom() {
        // At 100 the control's own zoom already fits, so no command is sent.
        if (web_ == nullptr || zoom_ == 100) return;
        VARIANT zoom;
        VariantInit(&zoom);
        V_VT(&zoom) = VT_I4;
        V_I4(&zoom) = zoom_;
        web_->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &zoom, nullptr);
    }

    void HandleEvent(DISPID id, DISPPARAMS* params) {
        // Arguments arrive in reverse order.
        auto arg = [params](UINT fromLast) -> VARIANT* {
            if (params == nullptr || fromLast >= params->cArgs) return nullptr;
            return &params->rgvarg[params->cArgs - 1 - fromLast];
        };
        switch (id) {
        case DISPID_BEFORENAVIGATE2:
            browser_->DispatchBeforeNavigate(FromVariant(arg(1)));
            break;
        case DISPID_NAVIGATEERROR:
            // The status of an answer the control shows its error page for
            // (a failed connection reports an error code instead).
            if (VARIANT* status = arg(3); status && IsOurs(arg(0))) {
                VARIANT* code = V_VT(status) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(status) : status;
                if (V_VT(code) == VT_I4 && V_I4(code) >= 100 && V_I4(code) <= 999) httpStatus_ = V_I4(code);
            }
            break;
        case DISPID_DOWNLOADBEGIN:
            // Navigations and reloads alike (a reload has no navigation start).
            if (!navigating_) {
                httpStatus_.reset();
                navigating_ = true;
                browser_->DispatchLoadStarted();
            }
            break;
        case DISPID_NAVIGATECOMPLETE2:
            if (IsOurs(arg(0))) {
                ApplyZoom();  // each new document starts at the control's own zoom
                browser_->DispatchNavigateComplete(FromVariant(arg(1)));
            }
            break;
        case DISPID_TITLECHANGE:
            if (VARIANT* title = arg(0); title && V_VT(title) == VT_BSTR) browser_->DispatchTitleChange(FromBstr(V_BSTR(title)));
            break;
        case DISPID_STATUSTEXTCHANGE:
            if (VARIANT* text = arg(0); text && V_VT(text) == VT_BSTR) browser_->DispatchStatusTextChange(FromBstr(V_BSTR(text)));
            break;
        case DISPID_DOWNLOADCOMPLETE:
            // Download complete ends every download; the page-shown text
            // only the one that began a load.
            if (navigating_) {
                navigating_ = false;
                browser_->DispatchPageLoaded(std::nullopt);
            } else {
                browser_->DispatchDownloadComplete();
            }
            break;
        case DISPID_COMMANDSTATECHANGE: {
            VARIANT* command = arg(0);
            VARIANT* enabled = arg(1);
            if (command && enabled && V_VT(command) == VT_I4 && V_VT(enabled) == VT_BOOL) {
                if (V_I4(command) == CSC_NAVIGATEBACK) canGoBack_ = V_BOOL(enabled) != VARIANT_FALSE;
                if (V_I4(command) == CSC_NAVIGATEFORWARD) canGoForward_ = V_BOOL(enabled) != VARIANT_FALSE;
            }
            break;
        }
        default:
            break;
        }
    }

    // Whether an event's first argument is our control itself (not a frame in the page).
    bool IsOurs(VARIANT* dispatch) const {
        // COM promises equal pointers for the same object only for IUnknown, so both sides are
        // asked for it before comparing; comparing the IDispatch and IWebBrowser2 pointers
        // directly could call one object two.
        if (dispatch == nullptr || web_ == nullptr) return false;
        IUnknown* sender = nullptr;
        if (V_VT(dispatch) == VT_DISPATCH && V_DISPATCH(dispatch) != nullptr) sender = V_DISPATCH(dispatch);
        if (sender == nullptr) return false;
        IUnknown* a = nullptr;
        IUnknown* b = nullptr;
        sender->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
        web_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
        const bool same = a != nullptr && a == b;
        if (a) a->Release();
        if (b) b->Release();
        return same;
    }

    Browser* browser_;
    HWND window_;
    BrowserFrame frame_;
    int callbackDepth_ = 0;
    HWND deferredHost_ = nullptr;  // its close is asked for when the callback returns
    int zoom_ = 100;
    IOleObject* object_ = nullptr;
    IWebBrowser2* web_ = nullptr;
    IConnectionPoint* events_ = nullptr;
    std::optional<int> httpStatus_;
    // The event connection's ticket; 0 means not connected.
    DWORD cookie_ = 0;
    bool scriptsOff_ = false;
    // True from the first download start until the next download completes, which marks that
    // stretch as a page load.
    bool navigating_ = false;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    std::function<bool()> live_;
};

#pragma GCC diagnostic pop

BrowserHost::BrowserHost(Browser& browser, HWND parent) : browser_(browser) {
    RegisterHostClass();
    // The click at each navigation would sound at every reload of a waiting page.
    static const bool quiet = SUCCEEDED(CoInternetSetFeatureEnabled(FEATURE_DISABLE_NAVIGATION_SOUNDS, SET_FEATURE_ON_PROCESS, TRUE));
    (void)quiet;
    // The window starts hidden and with no size; the later WM_SIZE hands the control its area.
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    // The pointer goes in before the procedure, so WindowProc can find its host from the first
    // message it gets.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BrowserHost::WindowProc));
    // OLE is set up by the shell; a failure anywhere here leaves an empty area.
    site_ = new BrowserSite(browser, window_);
    if (site_->Create()) {
        // The model gets the engine only after the control is fully built, and the zoom is set
        // from the monitor the window is really on.
        browser_.AttachEngine(site_);
        site_->FollowDpi(DpiOfWindow(window_).x);
    } else {
        // Close breaks the reference cycle of a half-built control, so that Release can then free
        // the site.
        site_->Close();
        site_->Release();
        site_ = nullptr;
    }
}

BrowserHost::~BrowserHost() {
    // The model may already be gone here, so false keeps Detach from touching it.
    Detach(false);
    // The window may be gone with its form already (and its handle reused).
    if (window_ != nullptr && IsWindow(window_) && GetWindowLongPtrW(window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
        // Cleared first, so the messages sent during DestroyWindow find no host and take the
        // default path.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

// Parts the host from its control, once; later calls find no site and return. Pass modelAlive only
// while the Browser still exists, as its engine pointer is then cleared, and only if it is still
// this site.
void BrowserHost::Detach(bool modelAlive) {
    detached_ = true;
    if (site_ == nullptr) return;
    if (modelAlive && browser_.Engine() == site_) browser_.AttachEngine(nullptr);
    BrowserSite* site = site_;
    // Nulled before closing, because closing can send messages to the window, and WindowProc must
    // not reach a site that is being taken apart.
    site_ = nullptr;
    if (window_ != nullptr && IsWindow(window_) && site->CloseWhenIdle(window_)) {
        // A handler of the control's own callback unloaded the form: the
        // window now waits for the deferred close, apart from this host.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
    } else if (window_ == nullptr || !IsWindow(window_)) {
        // With no window there is nothing to post the deferred close to, so the control is closed
        // directly. When the window exists and CloseWhenIdle returned false, it has already closed
        // the control.
        site->Close();
    }
    // Gives up the host's own reference; in a deferred close the window property still holds
    // another.
    site->Release();
}

// Runs from the posted message or from FinishDeferredCloses, whichever comes first. Taking the
// window off the list and removing the property up front keeps a nested call from closing the same
// site twice.
void BrowserHost::FinishDeferredClose(HWND window) {
    auto& hosts = BrowserSite::DeferredHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), window), hosts.end());
    auto* site = static_cast<IOleClientSite*>(GetPropW(window, kDeferredSiteProperty));
    RemovePropW(window, kDeferredSiteProperty);
    if (site != nullptr) {
        static_cast<BrowserSite*>(site)->Close();
        // The property's reference is released after Close, which needs the site alive while the
        // control lets go of it.
        site->Release();
    }
    DestroyWindow(window);
}

// Finishes the waiting closes without the message loop, for when it will no longer deliver them.
// Each pass removes its window from the list, so the loop ends; a close message still queued goes
// away with its window.
void BrowserHost::FinishDeferredCloses() {
    while (!BrowserSite::DeferredHosts().empty()) FinishDeferredClose(BrowserSite::DeferredHosts().back());
}

void BrowserHost::DpiChanged() {
    if (site_ != nullptr && window_ != nullptr) site_->FollowDpi(DpiOfWindow(window_).x);
}

void BrowserHost::SetLive(std::function<bool()> live) {
    // Kept in both places: the host tests it for window messages, the site for control events.
    live_ = live;
    if (site_ != nullptr) site_->SetLive(std::move(live));
}

bool BrowserHost::HasEngine() const { return site_ != nullptr && site_->Ready(); }

bool BrowserHost::TranslateKey(MSG& message) { return site_ != nullptr && site_->TranslateKey(message); }

LRESULT CALLBACK BrowserHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Tested before the host pointer, because a window waiting for its close no longer has one.
    if (message == kDeferredCloseMessage && GetPropW(window, kDeferredSiteProperty) != nullptr) {
        FinishDeferredClose(window);
        return 0;
    }
    auto* host = reinterpret_cast<BrowserHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host != nullptr && !host->detached_ && (!host->live_ || host->live_())) {
        switch (message) {
        case WM_SIZE:
            if (host->site_ != nullptr) host->site_->Resize();
            return 0;
        case WM_SETFOCUS:
            // The model learns of the focus first, then the page takes the keyboard; without a
            // control the empty area still takes the model's focus.
            host->browser_.Parent().DispatchFocus(&host->browser_);
            if (host->site_ != nullptr) host->site_->Focus();
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace platform::win32
