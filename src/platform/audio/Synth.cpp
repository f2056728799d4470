#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace arena {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// exp(-6.9) is 60 dB down: a layer's decay is the time it takes to fade to inaudible.
constexpr double kDecayExponent = 6.9;
// Every layer closes with this fade, so a layer cut short by its duration does not click.
constexpr double kEndFade = 0.002;  // seconds
constexpr float kSaturationKnee = 0.9f;  // the mix is untouched below this level

/// Second-order filter (RBJ cookbook), 12 dB per octave: a one-pole is too gentle to shape noise.
class Biquad {
public:
    static Biquad LowPass(double cutoff, double rate) { return Make(cutoff, rate, false); }
    static Biquad HighPass(double cutoff, double rate) { return Make(cutoff, rate, true); }

    double Process(double x) {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    static Biquad Make(double cutoff, double rate, bool high) {
        const double w = kTwoPi * std::min(cutoff, rate * 0.45) / rate;
        const double alpha = std::sin(w) / std::numbers::sqrt2;  // Q = 1/sqrt(2): no resonant bump
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        Biquad f;
        f.m_b1 = (high ? -(1.0 + c) : (1.0 - c)) / a0;
        f.m_b0 = (high ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0) / a0;
        f.m_b2 = f.m_b0;
        f.m_a1 = -2.0 * c / a0;
        f.m_a2 = (1.0 - alpha) / a0;
        return f;
    }

    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

/// xorshift32: tiny, fast and the same on every platform, unlike the standard distributions.
class Noise {
public:
    explicit Noise(std::uint32_t seed) {
        // splitmix32 spreads neighbouring seeds apart; the state must never be 0.
        std::uint32_t z = seed + 0x9E3779B9u;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        m_state = (z ^ (z >> 16)) | 1u;
    }
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t m_state;
};

// Smooths the jump of square and saw waves over two samples, which removes most of their aliasing.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Loud layers summed can pass full scale on a noise spike; bend those peaks instead of clipping them flat.
float Saturate(float x) {
    const float a = std::fabs(x);
    if (a <= kSaturationKnee) return x;
    return std::copysign(kSaturationKnee + (1.0f - kSaturationKnee) * std::tanh((a - kSaturationKnee) / (1.0f - kSaturationKnee)), x);
}

double Envelope(const SoundRecipe::Layer &layer, double t) {
    double level;
    if (t < layer.attack) {
        level = t / layer.attack;
    } else {
        const double decay = layer.decay >= 0.0f ? layer.decay : std::max(0.0, static_cast<double>(layer.duration) - layer.attack);
        const double u = decay > 0.0 ? (t - layer.attack) / decay : 1.0;
        level = u >= 1.0 ? 0.0 : std::exp(-kDecayExponent * u);
    }
    const double toEnd = layer.duration - t;
    if (toEnd < kEndFade) level *= std::max(0.0, toEnd / kEndFade);
    return level;
}

void RenderLayer(const SoundRecipe::Layer &layer, std::uint32_t seed, std::vector<float> &out) {
    const double rate = Synth::kSampleRate;
    const size_t first = static_cast<size_t>(std::lround(layer.delay * rate));
    const size_t count = static_cast<size_t>(std::lround(layer.duration * rate));
    const bool sweep = layer.freq > 0.0f && layer.freqEnd > 0.0f && layer.freqEnd != layer.freq;
    const double sweepRatio = sweep ? std::log(static_cast<double>(layer.freqEnd) / layer.freq) : 0.0;
    Biquad low = Biquad::LowPass(layer.lowpass, rate);
    Biquad high = Biquad::HighPass(layer.highpass, rate);
    Noise noise(seed);
    double phase = 0.0;
    double held = noise.Next();

    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double freq = sweep ? layer.freq * std::exp(sweepRatio * t / layer.duration) : layer.freq;
        const double step = freq / rate;
        double x = 0.0;
        switch (layer.kind) {
            case WaveKind::Noise:
                if (freq <= 0.0) {
                    x = noise.Next();
                } else {
                    x = held;
                    phase += step;
                    if (phase >= 1.0) {
                        phase -= std::floor(phase);
                        held = noise.Next();
                    }
                }
                break;
            case WaveKind::Sine: x = std::sin(kTwoPi * phase); break;
            case WaveKind::Square:
                x = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(std::fmod(phase + 0.5, 1.0), step);
                break;
            case WaveKind::Saw: x = 2.0 * phase - 1.0 - PolyBlep(phase, step); break;
            case WaveKind::Triangle: x = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
        }
        if (layer.kind != WaveKind::Noise) {
            phase += step;
            phase -= std::floor(phase);
        }
        if (layer.lowpass > 0.0f) x = low.Process(x);
        if (layer.highpass > 0.0f) x = high.Process(x);
        out[first + i] += static_cast<float>(x * layer.volume * Envelope(layer, t));
    }
}

}  // namespace

AudioClipHandle Synth::Render(const SoundRecipe &recipe, std::string name) {
    const size_t frames = static_cast<size_t>(std::ceil(recipe.length() * kSampleRate));
    // Made when first played (or warmed): a game without audio plays nothing and synthesizes nothing.
    auto clip = std::make_shared<AudioClip>(std::move(name), kSampleRate, 1, static_cast<int>(frames), [recipe, frames] {
        std::vector<float> samples(frames, 0.0f);
        for (size_t i = 0; i < recipe.layers.size(); ++i)
            RenderLayer(recipe.layers[i], recipe.seed * 2654435761u + static_cast<std::uint32_t>(i), samples);
        for (float &s : samples) s = Saturate(s * recipe.volume);
        return samples;
    });
    clip->ducksMusic = recipe.ducksMusic;
    return clip;
}

}  // namespace arena
