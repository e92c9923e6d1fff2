/*
 * Reads a saved picture file back and walks its structure, choosing the format by the path's
 * extension. Image_CheckPictureFile opens one ByteReader and hands it to one format checker, which
 * reads the file front to back exactly once. The PNG check recomputes every chunk checksum through
 * zlib. The JPEG check steps over segments and the entropy-coded data after each scan header. The
 * BMP check compares the header with the file's length. Each check returns the first problem it
 * meets in words, or "" when the file is whole and of the expected size.
 */
#include <Image_PictureFileCheck.hxx>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <vector>

#include <zlib.h>

namespace velmor {
namespace internal {

namespace {

/// Bytes of a file read front to back through a buffer; Next() is -1 at
/// the end (or when the file cannot be read further).
class ByteReader {
public:
    // The 64 KiB buffer stays empty until the first Next, Read, Pass or AtEnd fills it.
    explicit ByteReader(const std::filesystem::path& path)
        : myStream(path, std::ios::binary), myBuffer(64 * 1024) {}

    bool IsOpen() const { return myStream.is_open(); }

    // Buffer bytes are unsigned, so a real byte is 0..255 and -1 can only mean the end.
    int Next() {
        if (myPosition == myFilled && !Refill()) {
            return -1;
        }
        return myBuffer[myPosition++];
    }

    /// Reads size bytes into out; false at the end of the file.
    bool Read(std::uint8_t* out, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const int byte = Next();
            if (byte < 0) {
                return false;
            }
            out[i] = static_cast<std::uint8_t>(byte);
        }
        return true;
    }

    /// Passes size bytes to consume in pieces; false at the end of the file.
    template <class Consume> bool Pass(std::uint64_t size, Consume consume) {
        // consume gets pointers into the reader's own buffer, valid only during the call. Each
        // piece is at most what is left in the buffer, so a fresh 100000-byte pass goes as 65536
        // and then 34464 bytes after a refill.
        while (size > 0) {
            if (myPosition == myFilled && !Refill()) {
                return false;
            }
            const std::size_t piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(size, myFilled - myPosition));
            consume(myBuffer.data() + myPosition, piece);
            myPosition += piece;
            size -= piece;
        }
        return true;
    }

    // Not const: when the buffer is used up it tries a refill, and it is true only if that yields
    // no byte.
    bool AtEnd() { return myPosition == myFilled && !Refill(); }

private:
    // gcount reports the bytes actually read, which is short on the last block. Once the stream
    // has hit its end, every later read yields 0 bytes, so the end is sticky.
    bool Refill() {
        myStream.read(reinterpret_cast<char*>(myBuffer.data()),
                      static_cast<std::streamsize>(myBuffer.size()));
        myFilled = static_cast<std::size_t>(myStream.gcount());
        myPosition = 0;
        return myFilled > 0;
    }

    std::ifstream myStream;
    std::vector<std::uint8_t> myBuffer;
    std::size_t myFilled = 0;
    std::size_t myPosition = 0;
};

// For example, bytes 00 00 04 00 give 1024.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::uint32_t BigEndian16(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 8) | p[1];
}

// BMP fields are little-endian: bytes 00 04 00 00 give 1024.
std::uint32_t LittleEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           p[0];
}

std::uint32_t LittleEndian16(const std::uint8_t* p) {
    return (std::uint32_t{p[1]} << 8) | p[0];
}

std::string SizeText(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// For example, "the PNG file holds a 800 x 600 picture instead of 1024 x 1024".
std::string WrongSize(const char* format, std::uint64_t width, std::uint64_t height,
                      std::size_t expectedWidth, std::size_t expectedHeight) {
    return std::string("the ") + format + " file holds a " + SizeText(width, height) +
           " picture instead of " + SizeText(expectedWidth, expectedHeight);
}

/// CRC-32 as PNG computes it (ISO 3309), by zlib.
class Crc32 {
public:
    void Add(const std::uint8_t* data, std::size_t size) {
        // zlib counts in uInt: larger spans go in pieces.
        while (size > 0) {
            const auto piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
            myValue = ::crc32(myValue, data, piece);
            data += piece;
            size -= piece;
        }
    }
    std::uint32_t Value() const { return static_cast<std::uint32_t>(myValue); }

private:
    // crc32 with a null buffer returns the CRC's starting value.
    uLong myValue = ::crc32(0L, Z_NULL, 0);
};

// A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC over the type and data but
// not the length. The first chunk must be a 13-byte IHDR whose first eight bytes are width and
// height. The data of every later chunk only feeds the CRC.
std::string CheckPng(ByteReader& in, std::size_t width, std::size_t height) {
    static constexpr std::uint8_t theSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::uint8_t signature[8];
    if (!in.Read(signature, 8) || !std::equal(signature, signature + 8, theSignature)) {
        return "the file does not start as a PNG file";
    }
    bool first = true;
    for (;;) {
        std::uint8_t head[8];
        if (!in.Read(head, 8)) {
            return "the PNG data ends before its last chunk";
        }
        const std::uint32_t length = BigEndian32(head);
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        // PNG allows chunk lengths only up to 2^31 - 1.
        if (length > 0x7FFFFFFFu) {
            return "a PNG chunk has an impossible length";
        }
        Crc32 crc;
        crc.Add(head + 4, 4);
        if (first) {
            std::uint8_t header[13];
            if (type != "IHDR" || length != 13 || !in.Read(header, 13)) {
                return "the PNG data does not start with its header";
            }
            crc.Add(header, 13);
            if (BigEndian32(header) != width || BigEndian32(header + 4) != height) {
                return WrongSize("PNG", BigEndian32(header), BigEndian32(header + 4), width,
                                 height);
            }
            first = false;
        } else if (!in.Pass(length, [&crc](const std::uint8_t* data, std::size_t size) {
                       crc.Add(data, size);
                   })) {
            return "the PNG data ends inside its " + type + " chunk";
        }
        std::uint8_t stored[4];
        if (!in.Read(stored, 4)) {
            return "the PNG data ends inside its " + type + " chunk";
        }
        if (BigEndian32(stored) != crc.Value()) {
            return "the PNG " + type + " chunk does not match its checksum";
        }
        // Anything after IEND counts as damage, so an end chunk alone does not pass.
        if (type == "IEND") {
            return in.AtEnd() ? std::string() : "the PNG file goes on after its end chunk";
        }
    }
}

// For example, 0xC2 (progressive) counts as a frame, while 0xC4 does not.
bool IsJpegFrame(int marker) {
    // SOF0 to SOF15, without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::string CheckJpeg(ByteReader& in, std::size_t width, std::size_t height) {
    const std::string truncated = "the JPEG data ends before its end marker";
    std::uint8_t start[2];
    if (!in.Read(start, 2) || start[0] != 0xFF || start[1] != 0xD8) {
        return "the file does not start as a JPEG file";
    }
    bool sawFrame = false;
    // A scan ends only at the marker that follows it. That marker is kept here so the next loop
    // pass handles it without reading it again.
    int pending = -1; // a marker met while scanning entropy-coded data
    for (;;) {
        int marker = pending;
        pending = -1;
        if (marker < 0) {
            int byte = in.Next();
            if (byte != 0xFF) {
                return byte < 0 ? truncated : "the JPEG data is not a sequence of segments";
            }
            // Any run of 0xFF before a marker code is padding.
            while (byte == 0xFF) { // fill bytes
                byte = in.Next();
            }
            if (byte < 0) {
                return truncated;
            }
            marker = byte;
        }
        if (marker == 0xD9) {
            if (!sawFrame) {
                return "the JPEG data has no frame";
            }
            return in.AtEnd() ? std::string() : "the JPEG file goes on after its end marker";
        }
        // RST0..RST7 and TEM carry no length field.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            continue; // no length
        }
        std::uint8_t lengthBytes[2];
        if (!in.Read(lengthBytes, 2)) {
            return truncated;
        }
        // The length counts its own two bytes, so a value below 2 cannot occur.
        const std::uint32_t length = BigEndian16(lengthBytes);
        if (length < 2) {
            return "a JPEG segment has an impossible length";
        }
        // After its length, a frame holds the sample precision (1 byte), the height (2) and the
        // width (2). The rest is skipped: length 17 with three components leaves 17 - 7 = 10
        // bytes.
        if (IsJpegFrame(marker)) {
            std::uint8_t frame[5];
            if (length < 7 || !in.Read(frame, 5) ||
                !in.Pass(length - 7, [](const std::uint8_t*, std::size_t) {})) {
                return truncated;
            }
            const std::uint32_t frameHeight = BigEndian16(frame + 1);
            const std::uint32_t frameWidth = BigEndian16(frame + 3);
            if (frameWidth != width || frameHeight != height) {
                return WrongSize("JPEG", frameWidth, frameHeight, width, height);
            }
            sawFrame = true;
            continue;
        }
        if (!in.Pass(length - 2, [](const std::uint8_t*, std::size_t) {})) {
            return truncated;
        }
        // Only a start-of-scan segment (0xDA) is followed by entropy-coded data.
        if (marker != 0xDA) {
            continue;
        }
        // Entropy-coded data up to the next marker: 0xFF 0x00 is a data
        // byte, 0xFF 0xD0..0xD7 a restart, fill 0xFF bytes are skipped.
        for (;;) {
            int byte = in.Next();
            if (byte < 0) {
                return truncated;
            }
            if (byte != 0xFF) {
                continue;
            }
            while (byte == 0xFF) {
                byte = in.Next();
            }
            if (byte < 0) {
                return truncated;
            }
            // Any other code after 0xFF is a marker, for example 0xD9, which ends the scan and is
            // passed to the outer loop.
            if (byte != 0x00 && !(byte >= 0xD0 && byte <= 0xD7)) {
                pending = byte;
                break;
            }
        }
    }
}

// Reads the 14-byte file header and the first 16 bytes of the info header. The fields used sit at
// these offsets: size at 2, pixel offset at 10, info size at 14, width at 18, height at 22 and
// bits per pixel at 28.
std::string CheckBmp(ByteReader& in, std::uint64_t fileSize, std::size_t width,
                     std::size_t height) {
    std::uint8_t header[30];
    if (!in.Read(header, 30) || header[0] != 'B' || header[1] != 'M') {
        return "the file does not start as a BMP file";
    }
    const std::uint64_t declaredSize = LittleEndian32(header + 2);
    const std::uint64_t pixelOffset = LittleEndian32(header + 10);
    const std::uint32_t infoSize = LittleEndian32(header + 14);
    // In shorter headers the width and height are 16-bit and at other offsets, so the fields read
    // below would be wrong.
    if (infoSize < 40) {
        return "the BMP file has a header this writer does not make";
    }
    const auto bmpWidth = static_cast<std::int32_t>(LittleEndian32(header + 18));
    const auto bmpHeight = static_cast<std::int32_t>(LittleEndian32(header + 22));
    const std::uint32_t bitsPerPixel = LittleEndian16(header + 28);
    // A negative height marks rows stored top-down, and only its magnitude counts. Widening to 64
    // bits first keeps INT32_MIN from overflowing.
    const std::uint64_t rows = bmpHeight < 0 ? -static_cast<std::int64_t>(bmpHeight) : bmpHeight;
    if (bmpWidth < 0 || static_cast<std::uint64_t>(bmpWidth) != width || rows != height) {
        return WrongSize("BMP", static_cast<std::uint64_t>(bmpWidth < 0 ? 0 : bmpWidth), rows,
                         width, height);
    }
    // Rows are padded to whole 4-byte words: 24 bits by 1023 pixels gives (24552 + 31) / 32 * 4 =
    // 3072 bytes, against 3069 bytes of pixels.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(bitsPerPixel) * width + 31) / 32 * 4;
    // A declared size of 0 is allowed and then not compared.
    if (declaredSize != 0 && declaredSize != fileSize) {
        return "the BMP file is " + std::to_string(fileSize) + " bytes long instead of " +
               std::to_string(declaredSize);
    }
    // Only checks that the last row would fit inside the file; the pixel bytes themselves are not
    // read.
    if (pixelOffset + rowBytes * rows > fileSize) {
        return "the BMP file ends before its last row";
    }
    return std::string();
}

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string Image_CheckPictureFile(const std::filesystem::path& path, std::size_t width,
                                   std::size_t height) {
    // Lower-cased, so ".PNG" and ".Jpg" choose a check as well.
    const std::string extension = LowerCase(path.extension().u8string());
    const bool isPng = extension == ".png";
    const bool isJpeg = extension == ".jpg" || extension == ".jpeg" || extension == ".jpe";
    const bool isBmp = extension == ".bmp";
    if (!isPng && !isJpeg && !isBmp) {
        return "there is no check for \"" + extension + "\" files";
    }
    std::error_code error;
    // The size query and the open are both attempted, and either failure gives the same message.
    const std::uint64_t fileSize = std::filesystem::file_size(path, error);
    ByteReader in(path);
    if (error || !in.IsOpen()) {
        return "the saved file cannot be read back";
    }
    if (isPng) {
        return CheckPng(in, width, height);
    }
    if (isJpeg) {
        return CheckJpeg(in, width, height);
    }
    // BMP is the only check that needs the file's length, since its header declares one.
    return CheckBmp(in, fileSize, width, height);
}

} // namespace internal
} // namespace velmor
