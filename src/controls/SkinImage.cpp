/*
 * Decodes skin files into opaque QImages within fixed bounds and keeps them, along with the
 * compiled-in bitmaps, between paints. LoadSkinBitmap reads at most one byte past the size limit,
 * checks the picture's size before decoding it, converts to RGB32 and gives "@2x" files a ratio of
 * 2. SkinImageCache keys files by path and checks their modification time and size on every Load.
 * Bitmaps are keyed by id and scale and stay until Clear.
 */
#include "controls/SkinImage.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImageReader>

#include <system_error>

#include "common/AtomicFile.h"
#include "controls/ResourceBitmaps.h"
#include "controls/SkinFolder.h"

namespace solvane {

QImage LoadSkinBitmap(const std::filesystem::path& file) {
    // Asking for one byte more than the limit separates a file of exactly 16 MiB, which is read
    // whole, from a larger one, which returns limit + 1 bytes and is refused.
    auto bytes = ReadFileBounded(file, kMaxSkinFileBytes + 1);
    if (!bytes || bytes->empty() || bytes->size() > kMaxSkinFileBytes) {
        return {};
    }
    QByteArray data(reinterpret_cast<const char*>(bytes->data()),
                    static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader::size reads only the header, so a picture that is too large, or one whose size
    // cannot be read, is refused before its pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSkinImageSide ||
        size.height() > kMaxSkinImageSide) {
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    const std::string stem = file.stem().string();
    const bool dense = stem.size() >= 3 && EqualIgnoringAsciiCase(std::string_view(stem).substr(stem.size() - 3), "@2x");
    image.setDevicePixelRatio(dense ? 2.0 : 1.0);
    return image;
}

QImage SkinImageCache::Load(const std::filesystem::path& file) {
    const std::string key = file.string();
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(file, error);
    // file_size runs only if last_write_time succeeded. A failure of either removes the cached
    // entry, so a deleted file is never served from the cache.
    const auto size = error ? 0 : std::filesystem::file_size(file, error);
    if (error) {
        m_files.erase(key);
        return {};
    }
    auto found = m_files.find(key);
    if (found != m_files.end() && found->second.modified == modified &&
        found->second.size == size) {
        return found->second.image;
    }
    QImage image = LoadSkinBitmap(file);
    // A failed decode is stored as a null image, so an unreadable file that stays unchanged is not
    // decoded again at every paint.
    m_files[key] = Entry{modified, size, image};
    return image;
}

QImage SkinImageCache::Bitmap(int id, int scale) {
    // The key is the scale as passed, so 2 and 3 are cached separately although both draw the
    // dense bitmap.
    const auto key = std::make_pair(id, scale);
    auto found = m_bitmaps.find(key);
    if (found == m_bitmaps.end()) {
        found = m_bitmaps.emplace(key, LoadResourceBitmap(id, scale)).first;
    }
    return found->second;
}

void SkinImageCache::Clear() {
    m_files.clear();
    m_bitmaps.clear();
}

}  // namespace solvane
