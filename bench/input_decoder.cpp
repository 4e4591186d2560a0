// How long the terminal's input decoder takes over a long control sequence
// that arrives a byte at a time, as a slow line or a paste may deliver it,
// against the same bytes in one read. Each length is timed both ways, best
// of a few rounds; the ratio of the two stays flat as the length grows when
// decoding is linear in what arrives, and grows with the length when every
// read goes over the unfinished sequence again.
//
//   build/native/bench/bench_input_decoder [longest [rounds]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/display/terminal/InputDecoder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A Shift+Up whose parameter is padded with zeros to the length: every byte
// but the last leaves the sequence unfinished.
std::string sequenceOf(size_t length) {
  std::string padding(length > 6 ? length - 6 : 0, '0');
  return "\x1b[" + padding + "1;2A";
}

// Seconds to decode the bytes in pieces of `piece` bytes; the events are
// counted so that the work cannot be left out.
double timeOf(const std::string& bytes, size_t piece, size_t* events) {
  win32posix::InputDecoder decoder;
  auto start = Clock::now();
  for (size_t at = 0; at < bytes.size(); at += piece) *events += decoder.feed(bytes.substr(at, piece)).size();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double bestOf(int rounds, const std::string& bytes, size_t piece, size_t* events) {
  double best = 1e9;
  for (int round = 0; round < rounds; ++round) best = std::min(best, timeOf(bytes, piece, events));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  size_t longest = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 128000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (longest < 1000 || rounds < 1) {
    std::fprintf(stderr, "usage: %s [longest (at least 1000) [rounds]]\n", argv[0]);
    return 2;
  }
  std::printf("%10s %16s %16s %10s\n", "bytes", "byte at a time s", "one read s", "ratio");
  size_t events = 0;
  for (size_t length = longest / 8; length <= longest; length *= 2) {
    std::string bytes = sequenceOf(length);
    double piecewise = bestOf(rounds, bytes, 1, &events);
    double whole = bestOf(rounds, bytes, bytes.size(), &events);
    std::printf("%10zu %16.6f %16.6f %10.1f\n", bytes.size(), piecewise, whole, piecewise / std::max(whole, 1e-9));
  }
  // Each decode ends in one key press.
  return events == static_cast<size_t>(4 * rounds * 2) ? 0 : 1;
}
