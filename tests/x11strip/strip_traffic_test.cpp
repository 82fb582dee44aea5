// How many bytes the LED strip sends to the X server per scroll step, counted by the server
// itself: its RECORD extension hands a second connection a copy of every request that the
// test's own connection sends. A step that repaints the whole 382 x 20 strip sends its image,
// about 30 KB; a step that moves the pixels on the server sends one cell.
#include "tests/vr/shownstrip.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <xcb/record.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t PutImageOpcode = 72;
// Categories of the data that RECORD delivers.
constexpr uint8_t FromClient = 1;
constexpr uint8_t StartOfData = 4;
constexpr uint8_t EndOfData = 5;

struct Traffic {
    long long bytes = 0;        // every request
    long long imageBytes = 0;   // PutImage requests alone
};

xcb_connection_t* QtConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Records the requests of one client between Start() and Stop().
class RequestRecorder {
public:
    explicit RequestRecorder(xcb_connection_t* client)
        : client_(client), control_(xcb_connect(nullptr, nullptr)), data_(xcb_connect(nullptr, nullptr))
    {
    }
    ~RequestRecorder()
    {
        xcb_disconnect(data_);
        xcb_disconnect(control_);
    }

    bool Available()
    {
        if (xcb_connection_has_error(control_) || xcb_connection_has_error(data_))
            return false;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(control_, &xcb_record_id);
        if (!ext || !ext->present)
            return false;
        std::unique_ptr<xcb_record_query_version_reply_t, decltype(&free)> version(
            xcb_record_query_version_reply(control_, xcb_record_query_version(control_, 1, 13), nullptr),
            &free);
        return version != nullptr;
    }

    void Start()
    {
        context_ = xcb_generate_id(control_);
        xcb_record_client_spec_t recorded = xcb_get_setup(client_)->resource_id_base;
        xcb_record_range_t range{};
        range.core_requests.first = 1;
        range.core_requests.last = 127;
        range.ext_requests.major.first = 128;
        range.ext_requests.major.last = 255;
        range.ext_requests.minor.first = 0;
        range.ext_requests.minor.last = 0xFFFF;
        free(xcb_request_check(control_, xcb_record_create_context_checked(control_, context_, 0, 1, 1,
                                                                           &recorded, &range)));
        enable_ = xcb_record_enable_context(data_, context_);
        xcb_flush(data_);
        Read(StartOfData);
        traffic_ = {};
    }

    Traffic Stop()
    {
        // Once the client's round trip returns, the server has seen all it sent before.
        free(xcb_get_input_focus_reply(client_, xcb_get_input_focus(client_), nullptr));
        free(xcb_request_check(control_, xcb_record_disable_context_checked(control_, context_)));
        Read(EndOfData);
        xcb_record_free_context(control_, context_);
        xcb_flush(control_);
        return traffic_;
    }

private:
    void Read(uint8_t until)
    {
        for (;;) {
            xcb_record_enable_context_reply_t* reply =
                xcb_record_enable_context_reply(data_, enable_, nullptr);
            if (!reply)
                return;
            const uint8_t category = reply->category;
            if (category == FromClient)
                Count(xcb_record_enable_context_data(reply),
                      xcb_record_enable_context_data_length(reply));
            free(reply);
            if (category == until)
                return;
        }
    }

    // The data holds whole requests one after the other; a request's length is in 4-byte units,
    // in its second 16-bit word or, for a big request (0 there), in the 32-bit word after it.
    void Count(const uint8_t* data, int length)
    {
        int at = 0;
        while (at + 4 <= length) {
            uint16_t units16;
            std::memcpy(&units16, data + at + 2, 2);
            long long bytes = units16 * 4LL;
            if (units16 == 0 && at + 8 <= length) {
                uint32_t units32;
                std::memcpy(&units32, data + at + 4, 4);
                bytes = units32 * 4LL;
            }
            if (bytes <= 0)
                return;
            traffic_.bytes += bytes;
            if (data[at] == PutImageOpcode)
                traffic_.imageBytes += bytes;
            at += static_cast<int>(bytes);
        }
    }

    xcb_connection_t* client_;
    xcb_connection_t* control_;
    xcb_connection_t* data_;
    xcb_record_context_t context_ = 0;
    xcb_record_enable_context_cookie_t enable_{};
    Traffic traffic_;
};

// Steps, each shown before the next; `repaintAll` paints the whole strip at every step, as the
// strip did before it moved its pixels on the server.
Traffic Steps(ShownStrip& s, RequestRecorder& recorder, int n, bool repaintAll)
{
    recorder.Start();
    for (int i = 0; i < n; ++i) {
        s.strip->Step();
        if (repaintAll)
            s.strip->update();
        ShownStrip::Settle();
    }
    return recorder.Stop();
}

TEST(StripTraffic, AStepSendsOneCellNotTheWholeStrip)
{
    xcb_connection_t* qt = QtConnection();
    ASSERT_NE(qt, nullptr) << "needs the xcb platform";
    RequestRecorder recorder(qt);
    ASSERT_TRUE(recorder.Available()) << "the X server has no RECORD extension";
    // A message long enough that every step changes every cell.
    ShownStrip s({"%Evítejte ve hře, %Cpísmenka padají %Bshora dolů 0123456789 abcdefghij"});
    const int steps = 40;
    const Traffic moved = Steps(s, recorder, steps, false);
    const Traffic repainted = Steps(s, recorder, steps, true);

    // The strip's area and one cell's with the gap before it, at 4 bytes a device pixel.
    const qreal ratio = s.window.devicePixelRatio();
    const long long bytesPerPixel = static_cast<long long>(4 * ratio * ratio);
    const long long stripImage = bytesPerPixel * s.strip->width() * s.strip->height();
    const long long cellImage = bytesPerPixel * (vr::TVrMatrix::CellWidth + vr::TVrMatrix::CellSpacing) *
                                vr::TVrMatrix::CellHeight;
    std::printf("LED strip, bytes to the X server per step (strip image %lld bytes):\n"
                "  moved on the server: %lld (images %lld)\n"
                "  whole strip repainted: %lld (images %lld)\n",
                stripImage, moved.bytes / steps, moved.imageBytes / steps, repainted.bytes / steps,
                repainted.imageBytes / steps);
    RecordProperty("bytes_per_step", std::to_string(moved.bytes / steps));
    RecordProperty("bytes_per_step_full_repaint", std::to_string(repainted.bytes / steps));

    // The counter sees the images: a whole repaint sends at least the strip's pixels.
    EXPECT_GE(repainted.imageBytes, steps * stripImage);
    // A step sends the incoming cell's pixels and a few small requests.
    EXPECT_GE(moved.imageBytes, steps * cellImage);
    EXPECT_LE(moved.bytes, steps * (cellImage + 512));
}

} // namespace
