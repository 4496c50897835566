// WAV files: decoding the sounds of the content folder (PCM, 8/16/24/32-bit integer or 32-bit
// float, any channel count, mixed down to mono) and encoding mono 16-bit PCM for the baker.
// WavWriter streams a capture to disk (the silent backend's --audio-out) and writes the sizes
// into the header when it is closed.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Decodes a whole WAV file held in memory into `clip` (name left as it is). False with a
// message naming what is wrong ("no fmt chunk", "unsupported format 3/12 bits") on bad data.
bool DecodeWav(std::string_view bytes, AudioClip& clip, std::string& error);

// Mono 16-bit PCM WAV bytes; samples are clamped to [-1, 1] and rounded to nearest, so the
// same samples always give the same bytes.
std::string EncodeWav(std::span<const float> samples, int sampleRate);

// Streams interleaved 16-bit PCM to a file. Not copyable; closes on destruction.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::filesystem::path& file, int sampleRate, int channels, std::string& error);
    // `frames` frames of `channels` interleaved samples in [-1, 1].
    void Write(std::span<const float> interleaved);
    // Writes the header's sizes and closes; false when any write failed.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

} // namespace engine
