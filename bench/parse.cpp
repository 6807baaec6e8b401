// Parsing speed: throughput of LoadLanguage + ParseToIL on a generated 5,000-line script per
// language, and the time of a whole compile front end for a 10-line script.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/frontend/builtin_languages.h"
#include "engine/frontend/il_parser.h"
#include "engine/runtime/script.h"

namespace {

using namespace qor;

// One language's source in three pieces, which Generate joins as head, repeated body and tail. The
// body uses only names the head declares and must still parse when it follows itself hundreds of
// times.
struct Sample {
  const char* language;
  const char* head;  // declarations before the repeated body
  const char* body;  // repeated; each line ends with "\r\n"
  const char* tail;
};

// The benchmark argument indexes this table, and kSmallScripts follows the same order, so a new
// language needs an entry in both and a higher DenseRange bound. The bodies hold matching
// statements: an assignment, an if, a for, a while and a case selection. JScript and BasicScript
// need no tail because their statements stand at the top level with no block to close.
const Sample kSamples[] = {
    {"PascalScript",
     "program Bench;\r\nvar i, j, k: Integer; s: String; a: array[10] of Integer;\r\n"
     "function Twice(x: Integer): Integer;\r\nbegin\r\n  Result := x * 2;\r\nend;\r\nbegin\r\n",
     "  i := (j + 3) * k - Twice(i) div 2; { a comment }\r\n"
     "  if (i > 10) and not (j = 0) then s := s + 'abc' else s := 'x';\r\n"
     "  for k := 1 to 10 do a[k mod 10] := k;\r\n"
     "  while i < 100 do begin i := i + 1; j := j - 1 end;\r\n"
     "  case i of 1: j := 1; 2..5: j := 2; else j := 3; end;\r\n",
     "end.\r\n"},
    {"C++Script",
     "int i, j, k; string s; int a[10];\r\nint Twice(int x) { return x * 2; }\r\n{\r\n",
     "  i = (j + 3) * k - Twice(i) / 2; /* a comment */\r\n"
     "  if ((i > 10) && !(j == 0)) s = s + \"abc\"; else s = \"x\";\r\n"
     "  for (k = 1; k < 10; k++) a[k % 10] = k;\r\n"
     "  while (i < 100) { i++; j -= 1; }\r\n"
     "  switch (i) { case 1: j = 1; case 2..5: j = 2; default: j = 3; }\r\n",
     "}\r\n"},
    {"JScript",
     "var i = 0, j = 1, k, s = \"\", a[10];\r\nfunction Twice(x) { return x * 2; }\r\n",
     "i = (j + 3) * k - Twice(i) / 2; // a comment\r\n"
     "if ((i > 10) && !(j == 0)) s = s + \"abc\"; else s = \"x\";\r\n"
     "for (k = 1; k < 10; k++) a[k % 10] = k;\r\n"
     "while (i < 100) { i++; j -= 1; }\r\n"
     "switch (i) { case 1: j = 1; case 2..5: j = 2; default: j = 3; }\r\n",
     ""},
    {"BasicScript",
     "Dim i, j, k, s, a[10]\r\nFunction Twice(x)\r\n  Return x * 2\r\nEnd Function\r\n",
     "i = (j + 3) * k - Twice(i) \\ 2 ' a comment\r\n"
     "If (i > 10) And Not (j = 0) Then\r\n  s = s & \"abc\"\r\nElse\r\n  s = \"x\"\r\nEnd If\r\n"
     "For k = 1 To 10\r\n  a[k Mod 10] = k\r\nNext\r\n"
     "While i < 100\r\n  i = i + 1 : j -= 1\r\nWend\r\n"
     "Select Case i\r\nCase 1: j = 1\r\nCase 2..5: j = 2\r\nCase Else: j = 3\r\nEnd Select\r\n",
     ""},
};

int LineCount(const std::string& text) {
  int lines = 0;
  // The comparison adds 1 for a newline and 0 otherwise, so text after the last newline isn't
  // counted.
  for (char c : text) lines += c == '\n';
  return lines;
}

// Treats lines as a ceiling and adds only whole bodies. For PascalScript the head has 7 lines, the
// tail 1 and the body 5, so n starts at 8 and 998 bodies fit into 5000, giving 4998 lines.
// BasicScript has a 17-line body and a 4-line head: 293 bodies, 4985 lines.
std::string Generate(const Sample& sample, int lines) {
  std::string text = sample.head;
  const int bodyLines = LineCount(sample.body);
  // Counting head and tail before the first body keeps the finished text within the limit. If not
  // even one body fits, the result is head plus tail.
  for (int n = LineCount(text) + LineCount(sample.tail); n + bodyLines <= lines; n += bodyLines) {
    text += sample.body;
  }
  return text + sample.tail;
}

// Parses once and reports a failure instead of timing a parse that stops early.
bool CheckParses(benchmark::State& state, const Sample& sample, const std::string& text) {
  // Uses a session of its own, so the check leaves nothing behind in the one being timed.
  TfsScript session;
  TfsILParser parser(&session);
  parser.LoadLanguage(sample.language);
  if (parser.ParseToIL(text)) return true;
  // Marks the benchmark as failed with the parser's position and message; callers return at once
  // on false, before their timed loop.
  state.SkipWithError((std::string(sample.language) + " sample does not parse: " +
                       session.ErrorPos + ": " + session.ErrorMsg)
                          .c_str());
  return false;
}

void ParseThroughput(benchmark::State& state) {
  // Registration, text generation and the trial parse come before the loop, so they stay out of
  // the measured time.
  RegisterBuiltinLanguages();
  const Sample& sample = kSamples[state.range(0)];
  const std::string text = Generate(sample, 5000);
  if (!CheckParses(state, sample, text)) return;
  for (auto _ : state) {
    // Session and parser are new in each pass, so the time covers their construction and
    // destruction and LoadLanguage as well as the parse. On a text of nearly 5,000 lines the parse
    // is meant to dominate.
    TfsScript session;
    TfsILParser parser(&session);
    parser.LoadLanguage(sample.language);
    // Keeps the result in use, so the optimizer can't discard it.
    benchmark::DoNotOptimize(parser.ParseToIL(text));
  }
  state.SetLabel(sample.language);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  // The library multiplies this per-pass figure by the iterations and divides by the elapsed time.
  // A text of 204800 bytes gives 200; 100 passes in one second would show 20000 KB/s.
  state.counters["KB/s"] = benchmark::Counter(static_cast<double>(text.size()) / 1024.0,
                                              benchmark::Counter::kIsIterationInvariantRate);
}
// DenseRange includes both ends, so 0 to 3 runs the four entries of kSamples.
BENCHMARK(ParseThroughput)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Ten-line scripts, one per language in the order of kSamples.
const char* const kSmallScripts[] = {
    "var i, s: Integer;\r\nbegin\r\n  s := 0;\r\n  for i := 1 to 10 do\r\n"
    "    s := s + i * 2;\r\n  if s > 50 then\r\n    s := s - 1\r\n  else\r\n    s := 0;\r\nend.\r\n",
    "int i, s;\r\n{\r\n  s = 0;\r\n  for (i = 1; i <= 10; i++)\r\n    s = s + i * 2;\r\n"
    "  if (s > 50)\r\n    s = s - 1;\r\n  else\r\n    s = 0;\r\n}\r\n",
    "var i, s;\r\ns = 0;\r\nfor (i = 1; i <= 10; i++)\r\n  s = s + i * 2;\r\n"
    "if (s > 50)\r\n  s = s - 1;\r\nelse\r\n  s = 0;\r\nx = s;\r\ny = x;\r\n",
    "Dim i, s\r\ns = 0\r\nFor i = 1 To 10\r\n  s = s + i * 2\r\nNext\r\n"
    "If s > 50 Then\r\n  s = s - 1\r\nElse\r\n  s = 0\r\nEnd If\r\n",
};

// Measures the cost for a script so short that loading the language weighs noticeably. Unlike
// ParseThroughput it keeps one session for the whole loop and makes only the parser anew.
void LoadAndParseSmallScript(benchmark::State& state) {
  RegisterBuiltinLanguages();
  const Sample& sample = kSamples[state.range(0)];
  // Only the language name comes from kSamples here; the text is the entry at the same index in
  // kSmallScripts.
  const std::string text = kSmallScripts[state.range(0)];
  if (!CheckParses(state, sample, text)) return;
  TfsScript session;
  for (auto _ : state) {
    TfsILParser parser(&session);
    parser.LoadLanguage(sample.language);
    benchmark::DoNotOptimize(parser.ParseToIL(text));
  }
  state.SetLabel(sample.language);
}
BENCHMARK(LoadAndParseSmallScript)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The parts of the small-script time.
void LoadLanguageOnly(benchmark::State& state) {
  RegisterBuiltinLanguages();
  const Sample& sample = kSamples[state.range(0)];
  TfsScript session;
  // Times making a parser, loading the language and destroying the parser, with no text parsed.
  // Set beside LoadAndParseSmallScript, it shows how much of that time is preparation.
  for (auto _ : state) {
    TfsILParser parser(&session);
    parser.LoadLanguage(sample.language);
  }
  state.SetLabel(sample.language);
}
BENCHMARK(LoadLanguageOnly)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The counterpart of LoadLanguageOnly: parser and language are prepared once, outside the loop,
// and only ParseToIL is timed.
void ParseSmallScriptOnly(benchmark::State& state) {
  RegisterBuiltinLanguages();
  const Sample& sample = kSamples[state.range(0)];
  const std::string text = kSmallScripts[state.range(0)];
  TfsScript session;
  TfsILParser parser(&session);
  parser.LoadLanguage(sample.language);
  // The same parser takes the same text again in each pass, so this figure includes reusing a
  // parser that has already parsed.
  for (auto _ : state) benchmark::DoNotOptimize(parser.ParseToIL(text));
  state.SetLabel(sample.language);
}
BENCHMARK(ParseSmallScriptOnly)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
