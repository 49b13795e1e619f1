// Classification and decoding of a file's bytes, on generated blocks of
// about 16 MB. The log goes to /dev/null with the desktop program's stamps,
// so the per-byte log lines cost what they cost in the viewer; the Bare
// ones write it as the command-line tool does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ZQAnsel.h"
#include "ZQGedcomFile.h"
#include "platform/ZQDeliverable.h"
#include "platform/ZQLog.h"
#include "platform/ZQMemory.h"

namespace {

constexpr size_t kBlockSize = 16 << 20;

// Person records repeated up to the block size; `name` and `place` hold the
// characters of the character set under test.
std::string makeBlock(std::string_view head, std::string_view name, std::string_view place) {
  std::string block(head);
  for (int i = 1; block.size() < kBlockSize; ++i) {
    block += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME ";
    block += name;
    block += "\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 12 MAR 1850\r\n2 PLAC ";
    block += place;
    block += "\r\n1 FAMC @F" + std::to_string(i / 3 + 1) + "@\r\n";
  }
  return block;
}

const std::string& asciiBlock() {
  static const std::string block = makeBlock("0 HEAD\r\n1 CHAR ASCII\r\n", "John /Smith/", "Ely, Cambridgeshire");
  return block;
}

const std::string& utf8Block() {
  static const std::string block =
      makeBlock("0 HEAD\r\n1 CHAR UTF-8\r\n", "Fran\xC3\xA7ois /M\xC3\xBCller/", "K\xC3\xB8" "benhavn, Danmark");
  return block;
}

// Mostly non-Latin text: nearly every byte is above 0x80, the worst case of
// the byte dump.
const std::string& cyrillicBlock() {
  static const std::string block =
      makeBlock("0 HEAD\r\n1 CHAR UTF-8\r\n",
                "\xD0\x90\xD0\xBB\xD0\xB5\xD0\xBA\xD1\x81\xD0\xB5\xD0\xB9 /\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD/",
                "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
  return block;
}

const std::string& anselBlock() {
  static const std::string block =
      makeBlock("0 HEAD\r\n1 CHAR ANSEL\r\n", "Fran\xF0" "cois /M\xE8uller/", "K\xB2" "benhavn, Danmark");
  return block;
}

const std::string& windows1252Block() {
  static const std::string block =
      makeBlock("0 HEAD\r\n1 CHAR ANSI\r\n", "Fran\xE7ois /M\xFCller/", "K\xF8" "benhavn, Danmark");
  return block;
}

const std::string& utf16Block() {
  static const std::string block = [] {
    const std::string& source = asciiBlock();
    std::string bytes = "\xFF\xFE";
    for (char c : source) {
      bytes += c;
      bytes += '\0';
    }
    return bytes;
  }();
  return block;
}

// The UTF-8 block's text in UTF-16: every accent gives a byte from 0x80 up
// and breaks the run of bad-UTF-8 lines that its zero bytes log, as in a
// real file.
const std::string& utf16AccentedBlock() {
  static const std::string block = [] {
    const std::string& source = utf8Block();
    std::string bytes = "\xFF\xFE";
    for (size_t i = 0; i < source.size(); ++i) {
      auto c = static_cast<unsigned char>(source[i]);
      unsigned unit = c;
      if (c >= 0xC0 && i + 1 < source.size()) unit = (c & 0x1F) << 6 | (static_cast<unsigned char>(source[++i]) & 0x3F);
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  }();
  return block;
}

// The command-line tool's log: bare lines.
void logToNullBare() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  ZQLog::setOutput(null, ZQLog::Style::Bare);
}

// `load --quiet`: the log goes nowhere.
void logToNowhere() { ZQLog::setOutput(nullptr, ZQLog::Style::Bare); }

void logToNull() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  ZQLog::setOutput(null, ZQLog::Style::Stamped);
}

void classify(benchmark::State& state, const std::string& bytes, ZQDeliverableKind deliverable,
              void (*logTo)() = logToNull) {
  logTo();
  ZQDeliverable::set(deliverable);
  for (auto _ : state) {
    bool ascii, ansel, utf8;
    ZQGedcomFile::checkData(bytes, ascii, ansel, utf8);
    benchmark::DoNotOptimize(ascii);
  }
  ZQLog::flush();
  ZQDeliverable::set(ZQDeliverableKind::Intel);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void decode(benchmark::State& state, const std::string& bytes, void (*logTo)() = logToNull) {
  logTo();
  for (auto _ : state) {
    ZQOptText text = ZQGedcomFile::decodeData(bytes, nullptr);
    benchmark::DoNotOptimize(text);
  }
  ZQLog::flush();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ClassifyAscii(benchmark::State& state) { classify(state, asciiBlock(), ZQDeliverableKind::Intel); }
void BM_ClassifyUtf8(benchmark::State& state) { classify(state, utf8Block(), ZQDeliverableKind::Intel); }
void BM_ClassifyAnsel(benchmark::State& state) { classify(state, anselBlock(), ZQDeliverableKind::Intel); }
void BM_ClassifyCyrillic(benchmark::State& state) { classify(state, cyrillicBlock(), ZQDeliverableKind::Intel); }
void BM_ClassifyCyrillicPowerPC(benchmark::State& state) {
  classify(state, cyrillicBlock(), ZQDeliverableKind::PowerPC);
}

void BM_ClassifyAsciiQuiet(benchmark::State& state) {
  classify(state, asciiBlock(), ZQDeliverableKind::Intel, logToNowhere);
}

void BM_Histogram(benchmark::State& state) {
  logToNull();
  for (auto _ : state) histogram(cyrillicBlock(), "analyzeFile");
  ZQLog::flush();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cyrillicBlock().size()));
}

void BM_AnselStringFromData(benchmark::State& state) {
  for (auto _ : state) {
    ZQText text = ZQAnsel::stringFromData(anselBlock());
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * anselBlock().size()));
}

void BM_DecodeAscii(benchmark::State& state) { decode(state, asciiBlock()); }
void BM_DecodeUtf8(benchmark::State& state) { decode(state, utf8Block()); }
void BM_DecodeAnsel(benchmark::State& state) { decode(state, anselBlock()); }
void BM_DecodeWindows1252(benchmark::State& state) { decode(state, windows1252Block()); }
void BM_DecodeUtf16(benchmark::State& state) { decode(state, utf16Block()); }
void BM_DecodeUtf16Accented(benchmark::State& state) { decode(state, utf16AccentedBlock()); }
void BM_DecodeUtf16AccentedBare(benchmark::State& state) { decode(state, utf16AccentedBlock(), logToNullBare); }
void BM_DecodeUtf8Bare(benchmark::State& state) { decode(state, utf8Block(), logToNullBare); }
void BM_DecodeAsciiQuiet(benchmark::State& state) { decode(state, asciiBlock(), logToNowhere); }

// The UTF-16 text of a 150 MB file made room for, fresh memory each time,
// as a load of the 300-copy file makes it.
void BM_ResizeLargeText(benchmark::State& state) {
  constexpr size_t kUnits = size_t{150} << 20;
  for (auto _ : state) {
    ZQText text;
    ZQMemory::resizeLarge(text, kUnits);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kUnits * sizeof(char16_t)));
}

}  // namespace

BENCHMARK(BM_ClassifyAscii)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassifyUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassifyAnsel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassifyCyrillic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassifyCyrillicPowerPC)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassifyAsciiQuiet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Histogram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnselStringFromData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeAscii)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeAnsel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeWindows1252)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeUtf16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeUtf16Accented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeUtf16AccentedBare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeUtf8Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeAsciiQuiet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResizeLargeText)->Unit(benchmark::kMillisecond)->UseRealTime();
