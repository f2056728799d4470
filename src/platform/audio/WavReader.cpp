/*
 * Decodes a WAV image in two stages: a walk over the chunks notes the format and where the samples
 * lie, then the checks and the conversion run. Checking after the walk lets the chunks come in any
 * order, and unknown ones are skipped. Samples come out as floats, still interleaved by channel.
 * Each failure sets the error text and returns null.
 */
#include "platform/audio/WavReader.h"

#include <cstring>
#include <vector>

namespace arena {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the little-endian value byte by byte, so neither alignment nor the host's byte order
// matters.
std::uint32_t U32(const std::uint8_t *p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Integers are divided by half their range, giving -1 up to just below 1: 16-bit 16384 becomes
// 0.5. Float samples pass through unclamped.
float Sample(const std::uint8_t *p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
            // Extends the sign from bit 23: 0xFFFFFF becomes 16777215 - 16777216 = -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

}  // namespace

AudioClipHandle WavReader::Decode(std::span<const std::uint8_t> bytes, std::string name, std::string &error) {
    const std::uint8_t *data = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const std::uint8_t *pcm = nullptr;
    size_t pcmSize = 0;
    for (size_t at = 12; at + 8 <= size;) {
        const std::uint32_t chunkSize = U32(data + at + 4);
        const std::uint8_t *body = data + at + 8;
        const size_t available = size - (at + 8);
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            // Both the declared size and the bytes really present must cover the 16 bytes read
            // below.
            if (chunkSize < 16 || available < 16) {
                error = "the format chunk is cut short";
                return nullptr;
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            // The extensible header keeps the real format code in the first two bytes of its
            // sub-format field, at offset 24.
            if (format == kFormatExtensible && chunkSize >= 26 && available >= 26) format = U16(body + 24);
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            pcm = body;
            // Some writers leave the size of a streamed file unset; take what is there.
            pcmSize = chunkSize > available ? available : chunkSize;
        }
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. A size past the end simply ends the loop.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    if (!pcm) {
        error = "no data chunk";
        return nullptr;
    }
    const bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat) {
        error = "compressed WAV (format " + std::to_string(format) + "); save it as PCM or float";
        return nullptr;
    }
    if ((isFloat && bits != 32) || (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = std::to_string(bits) + "-bit samples are not supported (8, 16, 24, 32 or 32-bit float)";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels; a sound is mono or stereo";
        return nullptr;
    }
    if (rate < 8000 || rate > 192000) {
        error = "sample rate " + std::to_string(rate) + " Hz is out of range 8000..192000";
        return nullptr;
    }
    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // The checks above keep the divisor above zero. An incomplete last frame is dropped: 100 bytes
    // of 24-bit stereo, at 6 bytes a frame, give 16 frames.
    const size_t frames = pcmSize / frameBytes;
    if (frames == 0) {
        error = "the file holds no samples";
        return nullptr;
    }
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = Sample(pcm + i * (bits / 8), bits, isFloat);
    return std::make_shared<const AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

}  // namespace arena
