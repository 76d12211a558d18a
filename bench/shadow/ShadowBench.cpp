// The shadow image is built anew on every resize of its form: its cost at the main window's
// size, against the 16.7 ms of one frame at 60 Hz.
#include "platform/RoundRectRegion.h"
#include "shadow/ShadowImage.h"

#include <benchmark/benchmark.h>

namespace {

using namespace snipora;

// The main window: 592 x 452 with its rounded outline from (1, 1).
TShadowSource MainWindow() {
    TShadowSource form;
    form.Width = 592;
    form.Height = 452;
    for (const QRect& r : RoundRectRegion(1, 1, 592, 452, 9, 9))
        form.Region.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return form;
}

void RebuildImage(benchmark::State& state) {
    const TShadowSource form = MainWindow();
    TShadowPicture picture;
    picture.SetColor(RgbColor(74, 121, 161));
    for (auto _ : state) {
        picture.MarkDirty();
        benchmark::DoNotOptimize(picture.RebuildImage(form));
    }
    state.SetItemsProcessed(state.iterations() * picture.Image().Width * picture.Image().Height);
}
BENCHMARK(RebuildImage)->Unit(benchmark::kMillisecond);

void BlurImageOnly(benchmark::State& state) {
    TBgraImage image;
    image.Resize(624, 484);
    for (auto _ : state) {
        BlurImage(image);
        benchmark::DoNotOptimize(image.Bytes.data());
    }
}
BENCHMARK(BlurImageOnly)->Unit(benchmark::kMillisecond);

void Recolour(benchmark::State& state) {
    TBgraImage image;
    image.Resize(624, 484);
    for (auto _ : state) {
        PushImage(image, RgbColor(74, 121, 161), false);
        benchmark::DoNotOptimize(image.Bytes.data());
    }
}
BENCHMARK(Recolour)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
