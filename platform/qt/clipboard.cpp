/*
 * Moves pictures and text between the system clipboard and the model's own types. Nothing is
 * cached, so each call sees the clipboard as it stands at that moment.
 */
#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/qt/convert.h"

namespace platform::qt {

bool QtClipboard::HasBitmap() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasImage();
}

std::optional<Picture> QtClipboard::TakeBitmap() {
    if (!HasBitmap()) return std::nullopt;
    const QImage image = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    // An image can be on offer and still fail to load or convert, so the earlier check does not
    // guarantee pixels.
    if (image.isNull()) return std::nullopt;
    Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Format_RGB32 keeps 0xFF in the top byte. The mask drops it, so opaque red 0xFFFF0000 is
        // stored as 0x00FF0000.
        for (int x = 0; x < image.width(); ++x) picture.pixels.push_back(line[x] & 0x00FFFFFFu);
    }
    return picture;
}

bool QtClipboard::PutText(std::u16string_view text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
    return true;
}

bool QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
    return true;
}

}  // namespace platform::qt
