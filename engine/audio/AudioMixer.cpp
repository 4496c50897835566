/*
 * Mixes the active voices into one mono buffer, limits the sum and copies it to every output
 * channel. Control calls and Mix share the voice list under mutex_; Find and MixVoice take no lock
 * and rely on their caller holding it. Stopping a voice only marks it and sets its target gain to
 * zero. Mix then fades it out and removes it, so a stopped voice stays in the list until enough
 * sound has been pulled.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(int outputRate, int channels) : outputRate_(outputRate), channels_(std::max(1, channels)) {}

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = nextId_++;
    // Id 0 means "no voice", so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    v.clip = std::move(clip);
    v.pitch = std::max(params.pitch, 0.01f);
    // Gain starts at its target, so a new voice has no fade-in; only later changes are ramped.
    v.gain = v.targetGain = std::max(params.gain, 0.0f);
    v.loop = params.loop;
    v.bus = params.bus;
    v.startOrder = order_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) {
        v->stopping = true;
        v->targetGain = 0.0f;
    }
}

void AudioMixer::StopAll(AudioBus bus) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.bus == bus) {
            v.stopping = true;
            v.targetGain = 0.0f;
        }
}

void AudioMixer::SetGain(VoiceId voice, float gain) {
    std::lock_guard lock(mutex_);
    // A stopping voice ignores new gains. Raising its target would keep the gain from reaching
    // zero, the point at which MixVoice lets it go.
    if (Voice* v = Find(voice); v && !v->stopping) v->targetGain = std::max(gain, 0.0f);
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->pitch = std::max(pitch, 0.01f);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v && !v->stopping;
}

int AudioMixer::ActiveVoices(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(voices_.begin(), voices_.end(), [bus](const Voice& v) { return v.bus == bus && !v.stopping; }));
}

VoiceId AudioMixer::OldestOneShot(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    const Voice* oldest = nullptr;
    // Age is judged by startOrder, since ids start again at 1 after a wrap. Loops and voices
    // already fading out are passed over.
    for (const Voice& v : voices_)
        if (v.bus == bus && !v.stopping && !v.loop && (!oldest || v.startOrder < oldest->startOrder)) oldest = &v;
    return oldest ? oldest->id : 0;
}

void AudioMixer::SetMasterGain(float gain) {
    std::lock_guard lock(mutex_);
    masterGain_ = std::max(gain, 0.0f);
}

void AudioMixer::SetBusGain(AudioBus bus, float gain) {
    std::lock_guard lock(mutex_);
    busGain_[int(bus)] = std::max(gain, 0.0f);
}

bool AudioMixer::MixVoice(Voice& v, std::span<float> mono) const {
    const std::vector<float>& s = v.clip->samples;
    const double length = double(s.size());
    // Clip frames advanced per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves
    // 0.5 a frame.
    const double step = double(v.pitch) * v.clip->sampleRate / outputRate_;
    // A change of 1.0 in gain takes RAMP_SECONDS, and smaller changes take proportionally less.
    // Stepping per sample avoids the click of a sudden jump.
    const float rampStep = 1.0f / (RAMP_SECONDS * float(outputRate_));
    const float bus = busGain_[int(v.bus)];
    for (float& out : mono) {
        if (v.position >= length) {
            if (!v.loop) return false;
            // fmod keeps the fraction and copes with a step longer than the whole clip: position
            // 100.5 in a 100-sample loop becomes 0.5.
            v.position = std::fmod(v.position, length);
        }
        const auto i = std::size_t(v.position);
        const float frac = float(v.position - double(i));
        // A loop wraps its interpolation to its start, so the seam is as smooth as the clip.
        const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
        out += (s[i] + (next - s[i]) * frac) * v.gain * bus;
        v.position += step;
        if (v.gain < v.targetGain) v.gain = std::min(v.gain + rampStep, v.targetGain);
        else if (v.gain > v.targetGain) v.gain = std::max(v.gain - rampStep, v.targetGain);
        // Silence alone does not end a voice; one held at gain 0 keeps advancing and can be turned
        // up again.
        if (v.stopping && v.gain <= 0.0f) return false;
    }
    return true;
}

float AudioMixer::Limit(float sample) {
    // Linear up to the knee, then a tanh shoulder that approaches PEAK_LIMIT and never
    // reaches it: loud moments are squeezed, never clipped.
    constexpr float KNEE = 0.75f;
    const float a = std::fabs(sample);
    if (a <= KNEE) return sample;
    // In float, tanh rounds to exactly 1 for large inputs, so the extra 0.001 is what keeps the
    // result below PEAK_LIMIT. Dividing by room gives the shoulder a slope of 1 at the knee, so it
    // joins the linear part without a kink.
    const float room = PEAK_LIMIT - KNEE - 0.001f;
    const float shaped = KNEE + room * std::tanh((a - KNEE) / room);
    return sample < 0.0f ? -shaped : shaped;
}

void AudioMixer::Mix(std::span<float> out) {
    std::lock_guard lock(mutex_);
    const std::size_t frames = out.size() / std::size_t(channels_);
    scratch_.assign(frames, 0.0f);
    // The predicate does the mixing: each voice adds its samples to scratch_, which is why that is
    // zeroed first, and is erased when MixVoice reports it finished.
    std::erase_if(voices_, [this](Voice& v) { return !MixVoice(v, scratch_); });
    for (std::size_t f = 0; f < frames; ++f) {
        // The limiter acts on the sum after the master gain, so many quiet voices together are
        // squeezed just like one loud one.
        const float s = Limit(scratch_[f] * masterGain_);
        for (int c = 0; c < channels_; ++c) out[f * std::size_t(channels_) + std::size_t(c)] = s;
    }
}

} // namespace engine
