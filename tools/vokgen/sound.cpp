// The two clips of a blade stroke: band-passed noise with a saw-like buzz, chopped by the
// blade's teeth, with a fast attack and a decaying tail. Clip 0 rises ("zip"), clip 1 falls
// ("zap"). Only +, -, * and / on doubles and a fixed-seed generator are used, so every machine
// makes the same bytes.
#include <algorithm>
#include <cstdint>

#include "tools/vokgen/generate.h"

namespace vokgen {
namespace {

constexpr int kRate = 11025;
constexpr int kSamples = 1930;

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {  // -1 to 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

constexpr double kPi = 3.14159265358979323846;

// sin(x) for -pi/2 <= x <= pi by its series (with reflection), exact enough for filter
// coefficients.
double Sine(double x) {
    if (x > kPi / 2) x = kPi - x;
    const double x2 = x * x;
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}
double Cosine(double x) {
    return Sine(kPi / 2 - x);
}  // 0 <= x <= pi

// A band-pass biquad whose centre may move from sample to sample.
class BandPass {
  public:
    double Step(double in, double centre, double q) {
        const double w = 2 * kPi * centre / kRate;
        const double alpha = Sine(w) / (2 * q);
        const double a0 = 1 + alpha;
        const double out =
            (alpha * in - alpha * in2_ + 2 * Cosine(w) * out1_ - (1 - alpha) * out2_) / a0;
        in2_ = in1_;
        in1_ = in;
        out2_ = out1_;
        out1_ = out;
        return out;
    }

  private:
    double in1_ = 0, in2_ = 0, out1_ = 0, out2_ = 0;
};

struct Voice {
    std::uint32_t seed;
    double filterFrom, filterTo;  // band-pass centre, Hz
    double buzzFrom, buzzTo;      // saw pitch, Hz
    double teethFrom, teethTo;    // tooth strikes per second
    double decay;                 // e-foldings over the clip
};

constexpr Voice kZip = {0x5EED0001u, 900, 3800, 220, 660, 70, 120, 3.0};
constexpr Voice kZap = {0x5EED0002u, 4200, 700, 700, 180, 130, 60, 2.4};

std::vector<double> Render(const Voice& v) {
    Noise noise(v.seed);
    std::vector<double> out(kSamples);
    BandPass filter;
    double buzzPhase = 0, teethPhase = 0, envelope = 1;
    const int attack = 40;
    const double fall = 1 - v.decay / (kSamples - attack);
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const double centre = v.filterFrom + (v.filterTo - v.filterFrom) * t;
        const double band = filter.Step(noise.Next(), centre, 1.8);

        buzzPhase += (v.buzzFrom + (v.buzzTo - v.buzzFrom) * t) / kRate;
        if (buzzPhase >= 1) buzzPhase -= 1;
        teethPhase += (v.teethFrom + (v.teethTo - v.teethFrom) * t) / kRate;
        if (teethPhase >= 1) teethPhase -= 1;
        const double strike = (1 - teethPhase) * (1 - teethPhase);
        const double chop = 0.45 + 0.55 * strike * strike;

        if (i < attack) {
            envelope = static_cast<double>(i + 1) / attack;
        } else {
            envelope *= fall;
        }
        const double fadeOut = std::min(1.0, (kSamples - i) / 60.0);
        out[i] = (0.75 * band + 0.25 * (2 * buzzPhase - 1)) * chop * envelope * fadeOut;
    }
    return out;
}

Bytes WaveFile(const std::vector<double>& signal) {
    double peak = 0;
    for (double s : signal) peak = std::max(peak, s < 0 ? -s : s);
    const double gain = peak > 0 ? 0.85 * 127 / peak : 0;
    Bytes out;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::uint32_t data = static_cast<std::uint32_t>(signal.size());
    text("RIFF");
    put(4 + 8 + 16 + 8 + data, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);      // PCM
    put(1, 2);      // mono
    put(kRate, 4);  // samples per second
    put(kRate, 4);  // bytes per second
    put(1, 2);      // bytes per sample
    put(8, 2);      // bits per sample
    text("data");
    put(data, 4);
    for (double s : signal) {
        const int sample = static_cast<int>(s * gain + 128.5);  // 8-bit samples are unsigned
        out.push_back(static_cast<std::uint8_t>(std::clamp(sample, 0, 255)));
    }
    return out;
}

}  // namespace

std::vector<GeneratedFile> SoundFiles() {
    return {{"resources/sounds/SOUND_00.wav", WaveFile(Render(kZip))},
            {"resources/sounds/SOUND_01.wav", WaveFile(Render(kZap))}};
}

}  // namespace vokgen
