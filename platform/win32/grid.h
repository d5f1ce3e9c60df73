#pragma once

// The grid control: a window of our own that paints a Grid model cell by
// cell and turns mouse, scroll and arrow-key input into the model's entry
// points. It repaints only when the model says so (one invalidation per
// paint the model makes), so redraw off/on frames a bulk change as one.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/grid.h"
#include "platform/win32/grid_geometry.h"

namespace platform::win32 {

class GridView {
public:
    static constexpr const wchar_t* kClassName = L"ZelkGrid";
    GridView(Grid& grid, HWND parent);
    ~GridView();
    GridView(const GridView&) = delete;
    GridView& operator=(const GridView&) = delete;

    HWND Window() const { return window_; }
    // The model changed: Repaint invalidates once; TopRow and Layout update
    // the scroll bar (the paint follows with the model's Repaint).
    void ModelChanged(Property property);
    void SetFont(HFONT font);
    // Invalidations made so far, the native side of the model's paint count.
    std::size_t InvalidateCount() const { return invalidations_; }
    GridGeometry Geometry() const;
    // Stops all calls into the model (its form is going away).
    void Detach() { detached_ = true; }
    // Whether input may still reach the model (false once the program ended).
    void SetLive(std::function<bool()> live) { live_ = std::move(live); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Invalidate();
    void UpdateScrollBar();
    void Paint(HDC dc, const RECT& client);
    void ScrollTo(int topRow);
    void MoveCurrentRow(int row);
    void MouseButton(UINT message, WPARAM wParam, LPARAM lParam);
    int ClientHeight() const;

    Grid& grid_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::size_t invalidations_ = 0;
    bool detached_ = false;
    std::function<bool()> live_;
    int dragCol_ = -1;          // column whose border the user drags
    bool afterDoubleClick_ = false;
    int downRow_ = -1, downCol_ = -1;
};

}  // namespace platform::win32
