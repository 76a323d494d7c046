// SPDX-License-Identifier: GPL-3.0-or-later
// The three redraw cases of bench_drawcurve (bench/cases.h), the window's
// redraw with the fit measure, timed without Google Benchmark and without Qt,
// so that the same program runs natively and as WebAssembly under node
// (bench/web/bench.mjs runs both in turn and prints their ratios). The chart
// under the curve is plain white: the redraw copies it whatever it shows.
//
//   bench_redraw [rounds]   one line per case: label, then the median
//                           milliseconds per redraw of `rounds` rounds;
//                           then the sweep over Gaia BH3's period and
//                           eccentricity at offset -800 (bench/cases.h): its
//                           worst setting's median redraw, the setting on
//                           stderr

#include "../cases.h"

#include "orbit/headlesswindow.h"
#include "orbit/measuredpoints.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Looks at the picture, as the window does, instead of keeping a copy.
class BenchWindow : public HeadlessWindow {
public:
    BenchWindow(const BenchCase& c, const Raster& chart)
        : HeadlessWindow(c.system, c.positions, chart) {}
    void paintChartArea(const Raster& picture) override { seen += picture.data()[0]; }
    Pixel seen = 0;
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const Raster chart(constants::ChartWidth, constants::ChartHeight, rgbPixel(255, 255, 255));
    Pixel seen = 0;
    for (int i = 0; i < BenchCaseCount; ++i) {
        const BenchCase c = benchCase(i);
        OrbitProgram program;
        chooseSystem(program, c.system);
        program.createCurveBitmap(chart.view());
        BenchWindow window(c, chart);
        // Half a second of redraws first: WebAssembly starts on baseline
        // code and is compiled again, optimised, once it runs hot (so does a
        // page after its first slider moves); the figures are for that code.
        const Clock::time_point warmUp = Clock::now();
        int warmUps = 0;
        while (millisecondsSince(warmUp) < 500.0 || warmUps < 3) {
            DrawCurve(program, window);
            ++warmUps;
        }
        // Enough redraws per round for a round of about 0.2 s.
        const double once = std::max(millisecondsSince(warmUp) / warmUps, 1e-3);
        const int perRound = std::clamp(static_cast<int>(200.0 / once), 1, 100000);
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            const Clock::time_point start = Clock::now();
            for (int k = 0; k < perRound; ++k) {
                DrawCurve(program, window);
            }
            times.push_back(millisecondsSince(start) / perRound);
        }
        std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
        std::printf("%s\t%.4f\n", c.label, times[static_cast<std::size_t>(rounds / 2)]);
        seen += window.seen;
    }
    {
        OrbitProgram program;
        chooseSystem(program, SystemId::GaiaBH3);
        program.createCurveBitmap(chart.view());
        double worstMs = 0;
        int worst = 0;
        for (int i = 0; i < SweepCaseCount; ++i) {
            BenchWindow window({"sweep", SystemId::GaiaBH3, sweepPositions(i)}, chart);
            DrawCurve(program, window); // the first redraw of a setting is not timed
            std::vector<double> times;
            for (int r = 0; r < rounds; ++r) {
                const Clock::time_point start = Clock::now();
                DrawCurve(program, window);
                times.push_back(millisecondsSince(start));
            }
            std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
            const double median = times[static_cast<std::size_t>(rounds / 2)];
            if (median > worstMs) {
                worstMs = median;
                worst = i;
            }
            seen += window.seen;
        }
        std::printf("BH3 -800 sweep, worst\t%.4f\n", worstMs);
        std::fflush(stdout);
        std::fprintf(stderr, "sweep worst of %d settings: %s\n", SweepCaseCount,
                     sweepLabel(sweepPositions(worst)).c_str());
    }
    // Keeps the pictures' reading from being optimised away.
    return seen == 1 ? 3 : 0;
}
