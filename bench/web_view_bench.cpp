// The frame thread while web pages load, hostile or not: four views load the local server's
// banner page on a running clock, as in the window, and the longest step of the frame thread
// (the runtime's pump: replies, the views' answers, timers, the tick) is measured against the
// frame's budget. The layout itself runs in the page programs (docs/ads.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/CurlHttpClient.h"
#include "desktop/html_web_view.h"
#include "endpoints.h"
#include "portal_server.h"
#include "runtime/log.h"
#include "runtime/runtime.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 24;

// 0: the proper pages; 1..: the local server's hostile modes, in their order.
void BM_PageLoadFrames(benchmark::State& state) {
  using devserver::AdPages;
  auto modes = AdPages::hostileModes();
  int which = int(state.range(0));
  devserver::PortalServer server;
  auto pages = devserver::addPortalPageEndpoints(server, "zanpo");
  if (server.start() <= 0) {
    state.SkipWithError("no local server");
    return;
  }
  pages->setMode(which == 0 ? AdPages::Mode::Normal : modes[std::size_t(which - 1)].second);
  state.SetLabel(which == 0 ? "ok" : modes[std::size_t(which - 1)].first);
  rt::setLogSink([](const std::string&) {});
  double longestMs = 0, loadMs = 0;
  for (auto _ : state) {
    rt::Runtime runtime(std::make_shared<rt::SystemClock>());
    runtime.setFrameRate(24);
    auto client = desktop::CurlHttpClient::install(runtime);
    desktop::HtmlWebViewHost::install(runtime);
    std::vector<std::shared_ptr<rt::WebView>> views;
    int answered = 0;
    for (int i = 0; i < 4; ++i) {
      auto v = runtime.webViews().create({0, 0, 600, 500});
      v->subscribe(rt::WebViewEvent::Kind::Complete, [&](rt::WebViewEvent&) { ++answered; });
      v->subscribe(rt::WebViewEvent::Kind::Error, [&](rt::WebViewEvent&) { ++answered; });
      v->loadURL(server.baseUrl() + "ad/zanpo/zanpo_fotter.php?xram=1");
      views.push_back(v);
    }
    auto start = std::chrono::steady_clock::now();
    // Until every view has answered and its pictures are in, and a second more.
    auto until = start + std::chrono::seconds(20);
    bool settled = false;
    std::chrono::steady_clock::time_point quietSince;
    while (std::chrono::steady_clock::now() < until) {
      auto t0 = std::chrono::steady_clock::now();
      std::int64_t waitUs = runtime.pump();
      auto t1 = std::chrono::steady_clock::now();
      longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
      bool done = answered >= 4 && client->outstanding() == 0;
      if (done && !settled) {
        settled = true;
        quietSince = t1;
        loadMs += std::chrono::duration<double, std::milli>(t1 - start).count();
      }
      if (settled && t1 - quietSince > std::chrono::seconds(1)) break;
      std::this_thread::sleep_for(std::chrono::microseconds(std::min<std::int64_t>(waitUs, 10000)));
    }
    if (!settled) state.SkipWithError("the views did not answer within 20 s");
    views.clear();
    client.reset();
  }
  rt::setLogSink(nullptr);
  server.stop();
  double n = double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["longest_step_ms"] = longestMs;
  state.counters["budgets"] = longestMs / kFrameBudgetMs;
  state.counters["load_ms"] = loadMs / n;
}
BENCHMARK(BM_PageLoadFrames)->DenseRange(0, 11)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
