/*
 * Converts between WAV bytes and float samples. DecodeWav walks the RIFF chunks, checks the
 * format, then averages the channels into a mono clip. EncodeWav builds a mono file in memory, and
 * WavWriter streams interleaved samples to disk; both use Header and ToPcm16. The writer cannot
 * know the length in advance, so Open writes a header with size 0 and Close writes it again with
 * the real size.
 */
#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr int HEADER_BYTES = 44;

// The caller must know that four bytes exist at this offset. The casts through uint8_t keep bytes
// of 0x80 and above from sign-extending into the higher ones.
std::uint32_t ReadU32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t ReadU16(std::string_view b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

std::string Header(int sampleRate, int channels, std::uint32_t dataBytes) {
    std::string h;
    h.reserve(HEADER_BYTES);
    h += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    PutU32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    PutU32(h, 16);
    PutU16(h, 1); // PCM
    PutU16(h, std::uint16_t(channels));
    PutU32(h, std::uint32_t(sampleRate));
    PutU32(h, std::uint32_t(sampleRate * channels * 2));
    PutU16(h, std::uint16_t(channels * 2));
    PutU16(h, 16);
    h += "data";
    PutU32(h, dataBytes);
    return h;
}

std::int16_t ToPcm16(float s) {
    // Without the clamp, a sample beyond full scale would wrap to the opposite sign. 1.0 becomes
    // 32767, -1.0 becomes -32767 and 0.5 becomes 16384.
    const float c = std::clamp(s, -1.0f, 1.0f);
    return std::int16_t(std::lround(c * 32767.0f));
}

struct Format {
    int tag = 0, channels = 0, rate = 0, bits = 0;
};

// One sample of the data chunk as a float in [-1, 1].
float ReadSample(std::string_view d, std::size_t at, const Format& f) {
    switch (f.bits) {
    // 8-bit WAV is unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
    case 8: return (float(std::uint8_t(d[at])) - 128.0f) / 128.0f;
    case 16: return float(std::int16_t(ReadU16(d, at))) / 32768.0f;
    case 24: {
        std::int32_t v = std::int32_t(std::uint8_t(d[at])) | std::int32_t(std::uint8_t(d[at + 1])) << 8 |
                         std::int32_t(std::uint8_t(d[at + 2])) << 16;
        // Extends the sign of bit 23: 0xFFFFFF is 16777215, less 16777216 gives -1.
        if (v & 0x800000) v -= 0x1000000;
        return float(v) / 8388608.0f;
    }
    default: {
        const std::uint32_t raw = ReadU32(d, at);
        if (f.tag == 3) {
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // A NaN or infinity in the file becomes silence, so it cannot spread through the mix.
            return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
        return float(double(std::int32_t(raw)) / 2147483648.0);
    }
    }
}

bool SupportedFormat(const Format& f) {
    // A rate too large for int turns negative in the cast and is refused here too. At least one
    // channel also keeps the frame size and the averaging from dividing by zero.
    if (f.channels < 1 || f.channels > 8 || f.rate < 1000 || f.rate > 384000) return false;
    if (f.tag == 1) return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    return f.tag == 3 && f.bits == 32;
}

} // namespace

bool DecodeWav(std::string_view bytes, AudioClip& clip, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction, which cannot underflow since the loop condition ensures body <=
        // bytes.size(); a sum could overflow where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = fmt::format("chunk '{}' runs past the end of the file", id);
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "fmt chunk too short";
                return false;
            }
            format = {ReadU16(bytes, body), ReadU16(bytes, body + 2), int(ReadU32(bytes, body + 4)), ReadU16(bytes, body + 14)};
            // WAVE_FORMAT_EXTENSIBLE carries the real tag in its sub-format.
            if (format.tag == 0xFFFE && size >= 26) format.tag = ReadU16(bytes, body + 24);
            haveFormat = true;
        } else if (id == "data") {
            // Only a view is kept, and samples are read after the loop, so the fmt chunk may also
            // follow the data. Of several data chunks the last one counts.
            data = bytes.substr(body, size);
            haveData = true;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no fmt chunk";
        return false;
    }
    if (!SupportedFormat(format)) {
        error = fmt::format("unsupported format {0}: {1} channels, {2} Hz, {3} bits", format.tag, format.channels,
                            format.rate, format.bits);
        return false;
    }
    const std::size_t frameBytes = std::size_t(format.channels) * std::size_t(format.bits / 8);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames of 4 bytes. The
    // clip is first written below, so a failed decode leaves it unchanged.
    const std::size_t frames = data.size() / frameBytes;
    clip.sampleRate = format.rate;
    clip.samples.assign(frames, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < format.channels; ++c) sum += ReadSample(data, i * frameBytes + std::size_t(c) * (format.bits / 8), format);
        clip.samples[i] = sum / float(format.channels);
    }
    return true;
}

std::string EncodeWav(std::span<const float> samples, int sampleRate) {
    std::string out = Header(sampleRate, 1, std::uint32_t(samples.size() * 2));
    out.reserve(out.size() + samples.size() * 2);
    for (float s : samples) PutU16(out, std::uint16_t(ToPcm16(s)));
    return out;
}

// ============================================================================================
// WavWriter
// ============================================================================================

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::filesystem::path& file, int sampleRate, int channels, std::string& error) {
    Close();
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        error = fmt::format("cannot write {0}: {1}", file.string(), std::strerror(errno));
        return false;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    dataBytes_ = 0;
    failed_ = false;
    const std::string header = Header(sampleRate, channels, 0);
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    return true;
}

void WavWriter::Write(std::span<const float> interleaved) {
    if (!file_) return;
    std::string block;
    block.reserve(interleaved.size() * 2);
    for (float s : interleaved) PutU16(block, std::uint16_t(ToPcm16(s)));
    if (std::fwrite(block.data(), 1, block.size(), file_) != block.size()) failed_ = true;
    dataBytes_ += block.size();
}

bool WavWriter::Close() {
    // A repeated Close gives the same answer as the first, since failed_ is kept until the next
    // Open.
    if (!file_) return !failed_;
    // A RIFF size field holds 32 bits: a capture longer than that (about 6 hours of stereo)
    // keeps the largest size the header can say.
    const auto size = std::uint32_t(std::min<std::uint64_t>(dataBytes_, 0xFFFFFFFFull - 36));
    const std::string header = Header(sampleRate_, channels_, size);
    // The header always has the same length, so this overwrites the first one exactly and leaves
    // the samples alone.
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())
        failed_ = true;
    // fclose flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

} // namespace engine
