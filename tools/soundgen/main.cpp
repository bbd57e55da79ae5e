// soundgen: writes the three sound effects of the device as 16-bit mono PCM wave files.
// Everything is synthesised here from note tables, so the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
// Peak of one sound as a fraction of full scale: three sounds at once still fit without clipping.
constexpr double kPeak = 0.3;
// A piezo beeper starts and stops hard; a ramp of a millisecond keeps that bite without clicks.
constexpr double kRampMs = 1.0;

struct Note {
    double hz;  // 0 is a rest
    int ms;
};

// Note frequencies (equal temperament, A4 = 440 Hz) of the octaves a beeper sounds best in.
constexpr double C6 = 1046.50, E6 = 1318.51, G6 = 1567.98, A6 = 1760.00;
constexpr double C7 = 2093.00, D7 = 2349.32, E7 = 2637.02, G7 = 3135.96;

// A square wave built from its odd harmonics below the Nyquist frequency: the hollow beeper
// timbre without the aliasing whistle of a naive square at this sample rate.
void appendSquare(std::vector<double>& out, double hz, int ms)
{
    const int count = kRate * ms / 1000;
    const int ramp = static_cast<int>(kRate * kRampMs / 1000.0);
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        if (hz > 0.0) {
            const double t = static_cast<double>(i) / kRate;
            for (int k = 1; k * hz < kRate / 2.0; k += 2)
                v += std::sin(2.0 * std::numbers::pi * k * hz * t) / k;
            v *= 4.0 / std::numbers::pi;
            const int edge = std::min(i, count - 1 - i);
            if (edge < ramp)
                v *= static_cast<double>(edge) / ramp;
        }
        out.push_back(v);
    }
}

// Each note is followed by a short gap, as a beeper driven note by note leaves one.
std::vector<double> render(const std::vector<Note>& notes, int gapMs)
{
    std::vector<double> out;
    for (const Note& n : notes) {
        appendSquare(out, n.hz, n.ms);
        appendSquare(out, 0.0, gapMs);
    }
    return out;
}

std::vector<std::int16_t> normalise(const std::vector<double>& in)
{
    double peak = 0.0;
    for (double v : in)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? kPeak * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> out;
    out.reserve(in.size());
    for (double v : in)
        out.push_back(static_cast<std::int16_t>(std::lround(v * scale)));
    return out;
}

void put16(std::ofstream& f, std::uint16_t v)
{
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

void put32(std::ofstream& f, std::uint32_t v)
{
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);  // PCM format chunk size
    put16(f, 1);   // PCM
    put16(f, 1);   // mono
    put32(f, kRate);
    put32(f, kRate * 2);  // bytes per second
    put16(f, 2);          // bytes per frame
    put16(f, 16);         // bits per sample
    f.write("data", 4);
    put32(f, dataBytes);
    for (std::int16_t s : samples)
        put16(f, static_cast<std::uint16_t>(s));
    return static_cast<bool>(f.flush());
}

// A bright little fanfare to open a game: up the major chord, a turn, and a held top note.
std::vector<Note> startTune()
{
    return {{C6, 110}, {E6, 110}, {G6, 110}, {C7, 220}, {0, 40},   {A6, 110},
            {C7, 110}, {D7, 110}, {E7, 220}, {C7, 110}, {E7, 110}, {G7, 300}};
}

// A quick falling double blip: short enough to end before the next step of a miss sequence.
std::vector<Note> fishBlip()
{
    return {{E7, 40}, {C7, 45}};
}

// A rising arpeggio that lands on a held high note: the catch.
std::vector<Note> catchArpeggio()
{
    return {{C6, 60}, {E6, 60}, {G6, 60}, {C7, 60}, {E7, 60}, {G7, 160}};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: soundgen <output folder>\n";
        return 2;
    }
    const std::string dir = argv[1];
    struct Output {
        const char* name;
        std::vector<Note> notes;
        int gapMs;
    };
    const Output outputs[] = {
        {"START.WAV", startTune(), 15},
        {"FISH.WAV", fishBlip(), 5},
        {"GOT.WAV", catchArpeggio(), 8},
    };
    for (const Output& o : outputs) {
        const std::string path = dir + "/" + o.name;
        if (!writeWav(path, normalise(render(o.notes, o.gapMs)))) {
            std::cerr << "soundgen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
