// WAV decoding and encoding: what the baker writes reads back, other common layouts decode,
// and broken files are refused with a reason instead of crashing or reading past the end.
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using engine::AudioClip;

// Little-endian, as WAV stores its numbers: the lowest byte goes first, so 44100 (0xAC44) becomes
// 44 AC 00 00.
void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

// A WAV file of the given layout around `data`.
std::string Wav(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const std::string& data) {
    std::string fmt;
    PutU16(fmt, tag);
    PutU16(fmt, channels);
    PutU32(fmt, rate);
    // Bytes per second; 16-bit stereo at 44100 gives 44100 * 2 * 16 / 8 = 176400.
    PutU32(fmt, rate * channels * bits / 8);
    // Bytes per frame, one sample for each channel: 4 for 16-bit stereo, 0 when a case asks for no
    // channels.
    PutU16(fmt, std::uint16_t(channels * bits / 8));
    PutU16(fmt, bits);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: "WAVE" (4), the fmt chunk (8 + 16), the data
    // header (8) and the samples. With 4 data bytes it is 40, in a file of 48.
    PutU32(out, std::uint32_t(4 + 8 + fmt.size() + 8 + data.size()));
    out += "WAVEfmt ";
    PutU32(out, std::uint32_t(fmt.size()));
    out += fmt;
    out += "data";
    // This size lands at offset 40 and the samples at 44. The broken-file cases below cut and
    // patch at fixed offsets, so a change to this layout must change them too.
    PutU32(out, std::uint32_t(data.size()));
    return out + data;
}

TEST(WavFile, WhatIsEncodedDecodesToTheSameSamplesWithin16BitPrecision) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f /* clamped */};
    const std::string bytes = engine::EncodeWav(samples, 22050);
    // A 44-byte header and two bytes per sample: 44 + 7 * 2 = 58.
    EXPECT_EQ(44u + samples.size() * 2, bytes.size());
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(engine::DecodeWav(bytes, clip, error)) << error;
    EXPECT_EQ(22050, clip.sampleRate);
    ASSERT_EQ(samples.size(), clip.samples.size());
    // Stops before the last sample, whose 2.0 comes back as 1.0 and is checked on its own below.
    // The tolerance, 0.0000625, is about two 16-bit steps of 1/32768.
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) EXPECT_NEAR(samples[i], clip.samples[i], 1.0f / 16000.0f);
    EXPECT_NEAR(1.0f, clip.samples.back(), 1.0f / 16000.0f);
    EXPECT_EQ(bytes, engine::EncodeWav(samples, 22050)) << "the same samples give the same bytes";
}

TEST(WavFile, OtherLayoutsDecodeAndStereoIsMixedToMono) {
    struct Case {
        const char* name;
        std::uint16_t tag, channels, bits;
        std::string data;
        float first;
    };
    // One stereo frame: 0x4000 is 16384 / 32768 = 0.5 on the left and 0 on the right, so the mono
    // mix is (0.5 + 0) / 2 = 0.25.
    std::string s16;
    PutU16(s16, 0x4000); // +0.5 left
    PutU16(s16, 0x0000); // 0 right
    std::string f32;
    const float half = -0.5f;
    f32.append(reinterpret_cast<const char*>(&half), 4);
    // 8-bit samples centre on 128, so 192 is (192 - 128) / 128 = 0.5. The 24-bit bytes form
    // 0x400000, half of full scale; their length is passed because the text starts with a zero
    // byte, which would otherwise end it.
    const std::vector<Case> cases = {
        {"8-bit unsigned", 1, 1, 8, std::string(1, char(192)), 0.5f},
        {"16-bit stereo", 1, 2, 16, s16, 0.25f},
        {"24-bit", 1, 1, 24, std::string("\x00\x00\x40", 3), 0.5f},
        {"32-bit float", 3, 1, 32, f32, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(engine::DecodeWav(Wav(c.tag, c.channels, 44100, c.bits, c.data), clip, error)) << error;
        ASSERT_EQ(1u, clip.samples.size());
        EXPECT_NEAR(c.first, clip.samples[0], 1e-3f);
    }
}

TEST(WavFile, BrokenFilesAreRefusedWithAReason) {
    const std::string good = Wav(1, 1, 44100, 16, std::string(4, '\0'));
    std::string truncated = good.substr(0, good.size() - 3);
    std::string lying = good;
    // Offset 40 is the lowest byte of the data size, so 4 turns into 255 while the file keeps its
    // length.
    lying[40] = char(0xFF); // the data chunk claims more than the file holds
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Cutting at 36 keeps the RIFF header (12) and the whole fmt chunk (8 + 16), so the file is
    // well formed up to the missing chunk.
    const std::vector<Case> cases = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"not RIFF", std::string(64, 'x'), "not a RIFF/WAVE file"},
        {"truncated data", truncated, "runs past the end"},
        {"chunk size past the end", lying, "runs past the end"},
        {"no data chunk", good.substr(0, 36), "no data chunk"},
        {"compressed", Wav(2, 1, 44100, 4, "ab"), "unsupported format 2"},
        {"no channels", Wav(1, 0, 44100, 16, "ab"), "unsupported format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(engine::DecodeWav(c.bytes, clip, error));
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
}

TEST(WavFile, TheWriterStreamsFramesAndFillsInTheHeaderOnClose) {
    const auto file = std::filesystem::temp_directory_path() / "pp_wavwriter_test.wav";
    engine::WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(file, 8000, 2, error)) << error;
    // Two interleaved stereo frames, left then right. The channels cancel out, so a correct mix is
    // 0; samples taken as mono would give 8 values, not 4.
    const std::vector<float> block = {0.5f, -0.5f, 0.25f, -0.25f};
    writer.Write(block);
    writer.Write(block);
    // Close comes before the file is read back, since the sizes in the header are known only once
    // the last block is written.
    ASSERT_TRUE(writer.Close());
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    AudioClip clip;
    ASSERT_TRUE(engine::DecodeWav(bytes.str(), clip, error)) << error;
    EXPECT_EQ(8000, clip.sampleRate);
    ASSERT_EQ(4u, clip.samples.size()); // four stereo frames, mixed to mono
    EXPECT_NEAR(0.0f, clip.samples[0], 1e-4f);
    std::filesystem::remove(file);
}

} // namespace
