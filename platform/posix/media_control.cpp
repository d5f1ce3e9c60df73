/*
 * Plays sound files and CD tracks through GStreamer playbin pipelines. The public methods check
 * that GStreamer started and pass the call to Impl, which keeps one pipeline per open file name
 * and at most one for the CD. A file is brought to a paused state by OpenFile, started by
 * PlayFile, and its end is noticed when FileMode looks at the pipeline's bus. OpenCd just marks
 * the device as open; PlayCd builds the pipeline, and a callback on a GStreamer thread moves it
 * from track to track using the shared CdRun.
 */
#include "platform/posix/media_control.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <string_view>

#include "common/file_io.h"
#include "common/text.h"

namespace platform::posix {

namespace {

// How long opening a file or starting the CD may take before it counts as failed.
constexpr GstClockTime kStateWait = 5 * GST_SECOND;

// The first call initialises GStreamer and the answer is kept, so a failure is not retried later.
bool GstreamerReady() {
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr) == TRUE;
    return ready;
}

// Tells that the device path exists, not that a disc is in it.
bool DeviceExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Ends a pipeline and lets it go.
void Dispose(GstElement*& pipeline) {
    if (pipeline == nullptr) return;
    // GStreamer wants an element in the NULL state before its last reference goes; this also stops
    // its streaming threads. Clearing the caller's pointer makes a second Dispose do nothing.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    pipeline = nullptr;
}

// Whether the pipeline's bus holds an end of stream or an error; the
// messages are taken off it.
bool EndedOnBus(GstElement* pipeline) {
    // Messages of other types are dropped on the way. As the end is reported just once, a caller
    // that needs it later has to remember it, as FileMode does.
    bool ended = false;
    GstBus* bus = gst_element_get_bus(pipeline);
    while (GstMessage* message =
               gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        ended = true;
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    return ended;
}

// Waits for a state change that went on in the background; false when it failed.
bool Settled(GstElement* pipeline, GstStateChangeReturn change) {
    if (change == GST_STATE_CHANGE_FAILURE) return false;
    // After kStateWait the answer is still ASYNC, which counts as failed below. NO_PREROLL is the
    // success value of live sources.
    if (change == GST_STATE_CHANGE_ASYNC) change = gst_element_get_state(pipeline, nullptr, nullptr, kStateWait);
    return change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL;
}

// The CD player's state that the streaming thread reads when a track ends.
struct CdRun {
    std::atomic<int> nextTrack{0};
    std::atomic<int> lastTrack{99};
};

void OnAboutToFinish(GstElement* playbin, gpointer data) {
    // The disc plays on from the next track, until its last.
    auto* run = static_cast<CdRun*>(data);
    const int next = run->nextTrack.load();
    // On a disc of 12 tracks started at 11, nextTrack is 12: the first call queues track 12 and
    // stores 13. The next call finds 13 > 12 and sets no address, so playbin comes to its end of
    // stream.
    if (next < 1 || next > run->lastTrack.load()) return;
    const std::string uri = "cdda://" + std::to_string(next);
    g_object_set(playbin, "uri", uri.c_str(), nullptr);
    run->nextTrack.store(next + 1);
}

void OnSourceSetup(GstElement*, GstElement* source, gpointer data) {
    const auto* device = static_cast<const std::string*>(data);
    // The source element is chosen by playbin and may have no such property; setting an unknown
    // one would draw a GLib warning.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "device") != nullptr) {
        g_object_set(source, "device", device->c_str(), nullptr);
    }
}

}  // namespace

// The signal handlers are given pointers to options.cdDevice and cdRun, so an Impl must stay at
// its address while a CD pipeline lives. The pipelines are plain pointers and have to be released
// through Dispose.
struct PosixMediaControl::Impl {
    Options options;
    struct File {
        GstElement* pipeline = nullptr;
        bool played = false;
        bool ended = false;
    };
    // std::less<> lets a string view be looked up without building a string.
    std::map<std::u16string, File, std::less<>> files;
    bool cdOpen = false;
    GstElement* cdPipeline = nullptr;
    CdRun cdRun;

    GstElement* MakePlaybin(const std::string& uri) {
        GstElement* playbin = gst_element_factory_make("playbin", nullptr);
        if (playbin == nullptr) return nullptr;
        g_object_set(playbin, "uri", uri.c_str(), nullptr);
        // Sound only: no video or subtitle branches.
        guint flags = 0;
        g_object_get(playbin, "flags", &flags, nullptr);
        // Clears bits 0 and 2 and keeps the others: a value of 0x17 would become 0x12.
        g_object_set(playbin, "flags", flags & ~(1u << 0) & ~(1u << 2), nullptr);
        if (!options.audioSink.empty()) {
            // TRUE gives the bin outer pads for its unconnected ends, which playbin needs to link
            // to it. A null result means the description could not be turned into a sink.
            GstElement* sink = gst_parse_bin_from_description(options.audioSink.c_str(), TRUE, nullptr);
            if (sink == nullptr) {
                gst_object_unref(playbin);
                return nullptr;
            }
            // playbin takes over the new sink's floating reference, so it is not released here.
            g_object_set(playbin, "audio-sink", sink, nullptr);
        }
        return playbin;
    }

    MediaReply OpenFile(std::u16string_view name) {
        const std::string path = common::ToUtf8(name);
        if (name.empty() || !common::CanOpenForReading(common::PathFromText(name))) return MediaError(kMediaFileNotFound);
        if (files.count(name) != 0) return MediaError(kMediaCannotOpen);  // already open under this name
        gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
        if (uri == nullptr) return MediaError(kMediaFileNotFound);
        // MakePlaybin works on its own copy of the address, so it can be freed right after,
        // whatever the result.
        GstElement* pipeline = MakePlaybin(uri);
        g_free(uri);
        if (pipeline == nullptr) return MediaError(kMediaCannotOpen);
        // Opening reads the file as far as its first sound: a file that is
        // no sound, or no output to play it on, fails here.
        if (!Settled(pipeline, gst_element_set_state(pipeline, GST_STATE_PAUSED)) || EndedOnBus(pipeline)) {
            Dispose(pipeline);
            return MediaError(kMediaCannotOpen);
        }
        // Entered once the pipeline has settled, so PlayFile finds it paused and ready. played is
        // still false, which makes FileMode say "stopped".
        files.emplace(std::u16string(name), File{pipeline, false, false});
        return {};
    }

    // Does not wait for the sound to begin: a change still in progress counts as started, and an
    // error that comes later shows in FileMode as "stopped".
    MediaReply PlayFile(std::u16string_view name) {
        const auto found = files.find(name);
        if (found == files.end()) return MediaError(kMediaInvalidDevice);
        File& file = found->second;
        if (file.ended) {
            // Played to its end before: from the start again.
            gst_element_seek_simple(file.pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
            file.ended = false;
        }
        if (gst_element_set_state(file.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            return MediaError(kMediaCannotPlay);
        }
        file.played = true;
        return {};
    }

    MediaReply FileMode(std::u16string_view name, std::size_t returnLength) {
        const auto found = files.find(name);
        if (found == files.end()) return MediaError(kMediaInvalidDevice);
        File& file = found->second;
        // The message is gone from the bus after this, so the flag keeps the answer "stopped"
        // until PlayFile starts over. An error ends a file the same way.
        if (EndedOnBus(file.pipeline)) file.ended = true;
        // A file that was opened but not played is paused inside GStreamer, and would be called
        // "paused" without this test.
        if (!file.played || file.ended) return MediaAnswer(u"stopped", returnLength);
        GstState current = GST_STATE_NULL;
        GstState pending = GST_STATE_VOID_PENDING;
        // A time-out of 0 takes the state as it is now. The pending state counts too: a pipeline
        // on its way from paused to playing is already "playing".
        gst_element_get_state(file.pipeline, &current, &pending, 0);
        if (current == GST_STATE_PLAYING || pending == GST_STATE_PLAYING) return MediaAnswer(u"playing", returnLength);
        if (current == GST_STATE_PAUSED) return MediaAnswer(u"paused", returnLength);
        return MediaAnswer(u"stopped", returnLength);
    }

    MediaReply CloseFile(std::u16string_view name) {
        const auto found = files.find(name);
        if (found == files.end()) return MediaError(kMediaInvalidDevice);
        // Erasing the entry would not release the pipeline, so this has to come first.
        Dispose(found->second.pipeline);
        files.erase(found);
        return {};
    }

    // Reads the disc with a short-lived pipeline of its own that makes no sound, independent of
    // cdPipeline. Pausing it is enough to make the source open the device.
    MediaReply CdTrackCount(std::size_t returnLength) {
        if (!cdOpen) return MediaError(kMediaInvalidDevice);
        GstElement* source = gst_element_factory_make("cdparanoiasrc", nullptr);
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        GstElement* pipeline = gst_pipeline_new(nullptr);
        if (source == nullptr || sink == nullptr || pipeline == nullptr) {
            // Nothing is in the pipeline yet, so each part that was made has to be released by
            // itself.
            if (source != nullptr) gst_object_unref(source);
            if (sink != nullptr) gst_object_unref(sink);
            if (pipeline != nullptr) gst_object_unref(pipeline);
            return MediaError(kMediaCannotOpen);
        }
        g_object_set(source, "device", options.cdDevice.c_str(), nullptr);
        // The pipeline owns both elements from here on, and one Dispose frees all three.
        gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
        gst_element_link(source, sink);
        gint64 tracks = 0;
        // "track" is not one of GStreamer's built-in formats; it is looked up by name and can be
        // undefined.
        const GstFormat trackFormat = gst_format_get_by_nick("track");
        // The order matters: the length can be asked for after the source has opened the disc. No
        // tracks at all counts as not ready.
        const bool read = Settled(pipeline, gst_element_set_state(pipeline, GST_STATE_PAUSED)) &&
                          trackFormat != GST_FORMAT_UNDEFINED &&
                          gst_element_query_duration(source, trackFormat, &tracks) && tracks > 0;
        Dispose(pipeline);
        if (!read) return MediaError(kMediaDeviceNotReady);
        // Tells OnAboutToFinish where to stop.
        cdRun.lastTrack.store(static_cast<int>(tracks));
        const std::string text = std::to_string(tracks);
        return MediaAnswer(common::FromUtf8(text), returnLength);
    }

    MediaReply PlayCd(std::u16string_view trackText) {
        if (!cdOpen) return MediaError(kMediaInvalidDevice);
        const std::optional<long long> track = common::ToInteger(trackText);
        // 99 is the highest track number an audio CD can have. Text that is no number fails the
        // same way.
        if (!track || *track < 1 || *track > 99) return MediaError(kMediaCannotPlay);
        // Stops the old pipeline before nextTrack is set, so its callback can no longer change the
        // value, and frees the drive for the new one.
        Dispose(cdPipeline);
        cdPipeline = MakePlaybin("cdda://" + std::to_string(*track));
        if (cdPipeline == nullptr) return MediaError(kMediaCannotOpen);
        // Starting at track 5 stores 6. This and both handlers must be in place before the state
        // change, during which the source is set up.
        cdRun.nextTrack.store(static_cast<int>(*track) + 1);
        g_signal_connect(cdPipeline, "source-setup", G_CALLBACK(OnSourceSetup), &options.cdDevice);
        g_signal_connect(cdPipeline, "about-to-finish", G_CALLBACK(OnAboutToFinish), &cdRun);
        if (!Settled(cdPipeline, gst_element_set_state(cdPipeline, GST_STATE_PLAYING)) || EndedOnBus(cdPipeline)) {
            Dispose(cdPipeline);
            return MediaError(kMediaDeviceNotReady);
        }
        return {};
    }

    // Checks that the CD is open and stores nothing: the CD calls here count in tracks anyway.
    MediaReply SetCdTrackTimeFormat() const { return cdOpen ? MediaReply{} : MediaError(kMediaInvalidDevice); }

    // Opening twice succeeds. A missing disc is not noticed here but by CdTrackCount or PlayCd, as
    // "not ready".
    MediaReply OpenCd() {
        if (!DeviceExists(options.cdDevice)) return MediaError(kMediaInvalidDevice);
        cdOpen = true;
        return {};
    }

    // The CD stays open, so PlayCd can follow without another OpenCd.
    MediaReply StopCd() {
        Dispose(cdPipeline);
        return cdOpen ? MediaReply{} : MediaError(kMediaInvalidDevice);
    }

    MediaReply CloseCd() {
        Dispose(cdPipeline);
        // The old value is kept for the answer: closing a CD that was not open is an error, though
        // the state is cleared all the same.
        const bool wasOpen = cdOpen;
        cdOpen = false;
        return wasOpen ? MediaReply{} : MediaError(kMediaInvalidDevice);
    }
};

PosixMediaControl::Options PosixMediaControl::OptionsFromEnvironment() {
    Options options;
    if (const char* sink = std::getenv("ZELK_AUDIO_SINK"); sink != nullptr) options.audioSink = sink;
    // An empty device text leaves the default in Options standing. An empty sink text is taken
    // over, and MakePlaybin then leaves the choice of output to playbin.
    if (const char* device = std::getenv("ZELK_CD_DEVICE"); device != nullptr && *device != '\0') {
        options.cdDevice = device;
    }
    return options;
}

PosixMediaControl::PosixMediaControl(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

PosixMediaControl::~PosixMediaControl() {
    // The pipelines are stopped while Impl is still whole, because the CD callbacks read and write
    // cdRun inside it.
    for (auto& [name, file] : impl_->files) Dispose(file.pipeline);
    Dispose(impl_->cdPipeline);
}

// Like the other file and CD calls below, answers kMediaCannotOpen without touching Impl when
// GStreamer could not start.
MediaReply PosixMediaControl::OpenFile(std::u16string_view name) {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->OpenFile(name);
}

MediaReply PosixMediaControl::PlayFile(std::u16string_view name) {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->PlayFile(name);
}

MediaReply PosixMediaControl::FileMode(std::u16string_view name, std::size_t returnLength) {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->FileMode(name, returnLength);
}

MediaReply PosixMediaControl::CloseFile(std::u16string_view name) {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->CloseFile(name);
}

MediaReply PosixMediaControl::OpenCd() {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->OpenCd();
}

MediaReply PosixMediaControl::SetCdTrackTimeFormat() {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->SetCdTrackTimeFormat();
}

MediaReply PosixMediaControl::CdTrackCount(std::size_t returnLength) {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->CdTrackCount(returnLength);
}

MediaReply PosixMediaControl::PlayCdFrom(std::u16string_view track) {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->PlayCd(track);
}

MediaReply PosixMediaControl::StopCd() {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->StopCd();
}

MediaReply PosixMediaControl::CloseCd() {
    if (!GstreamerReady()) return MediaError(kMediaCannotOpen);
    return impl_->CloseCd();
}

// Gives a readable path back unchanged and an empty text for the rest. It needs no GStreamer and
// so skips that check.
std::u16string PosixMediaControl::ShortPath(std::u16string_view path) {
    if (path.empty() || !common::CanOpenForReading(common::PathFromText(path))) return {};
    return std::u16string(path);
}

}  // namespace platform::posix
