// xtrahost: loads a scripting Xtra as Director or Authorware would and
// registers it or calls one of its methods.
//
//   xtrahost [--library PATH] [--product NAME] register
//   xtrahost [--library PATH] [--product NAME] call METHOD FILE VAR
//   xtrahost [--library PATH] [--product NAME] [--max-growth BYTES] repeat COUNT METHOD FILE VAR
//   xtrahost [--library PATH] [--product NAME] [--max-growth BYTES] reload COUNT METHOD FILE VAR
//
// repeat calls the method COUNT times on one instance, reload loads the library, calls the
// method once and unloads it again COUNT times; both after a warm-up, and both print how
// the process's heap grew. With --max-growth, growing by more than BYTES over the calls
// (repeat) or per cycle (reload) fails.
//
// Exit status: 0 done, 1 wrong usage, 2 the Xtra could not be loaded,
// registered or called, 3 host values, memory or references still held at
// exit (each reported on the standard error), 4 the heap grew by more than
// --max-growth.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/xtrahost/heap_usage.h"
#include "tools/xtrahost/xtra_host.h"

using namespace qor;

namespace {

#ifdef QOR_DEFAULT_XTRA
const char* const kDefaultLibrary = QOR_DEFAULT_XTRA;
#elif defined(_WIN32)
const char* const kDefaultLibrary = "qorScript.x32";
#else
const char* const kDefaultLibrary = "./libqorScript.so";
#endif

int Usage() {
  std::cerr << "usage: xtrahost [--library PATH] [--product NAME] register\n"
               "       xtrahost [--library PATH] [--product NAME] call METHOD FILE VAR\n"
               "       xtrahost [OPTIONS] [--max-growth BYTES] repeat COUNT METHOD FILE VAR\n"
               "       xtrahost [OPTIONS] [--max-growth BYTES] reload COUNT METHOD FILE VAR\n";
  return 1;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Hex(MoaError rc) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(rc));
  return text;
}

// The method's index in a msgTable text: its line's position after the
// "xtra" line; -1 when absent.
MoaLong MethodIndex(const std::string& msgTable, const std::string& method) {
  std::istringstream lines(msgTable);
  std::string line;
  std::getline(lines, line);  // "xtra NAME"
  for (MoaLong index = 0; std::getline(lines, line); ++index) {
    if (line.rfind("* ", 0) == 0 || line.rfind("+ ", 0) == 0) line.erase(0, 2);
    std::string name = line.substr(0, line.find(' '));
    if (Lower(name) == Lower(method)) return index;
  }
  return -1;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

void PrintRegistration(HostRegistrationCache& cache) {
  for (const HostRegistry::Entry* entry : cache.Added()) {
    std::cout << "entry class " << FormatMoaID(entry->classID) << " interface " << FormatMoaID(entry->iid) << "\n";
    for (const HostDict::Entry& key : entry->dict->Writes()) std::cout << "  " << HostDict::Describe(key) << "\n";
  }
}

int Finish(XtraHost& host, int status) {
  host.ReleaseHostValues();
  if (!host.Unload()) std::cerr << "xtrahost: the Xtra still has live objects and cannot be unloaded\n";
  std::vector<std::string> held = host.Report();
  for (const std::string& line : held) std::cerr << "xtrahost: " << line << "\n";
  return !held.empty() && status == 0 ? 3 : status;
}

int Register(XtraHost& host) {
  MoaError rc = host.Register();
  PrintRegistration(host.Cache());
  if (rc != kMoaErrNone) {
    std::cerr << "xtrahost: registration failed with " << Hex(rc) << "\n";
    return Finish(host, 2);
  }
  return Finish(host, 0);
}

// A registered Xtra with one instance of its scripting class, ready for calls of a method.
struct Session {
  void* instance = nullptr;
  MoaLong method = -1;
};

// Registers the Xtra and creates the instance; false (with a message and the exit status)
// when that fails.
bool Open(XtraHost& host, const std::string& method, Session& session, int& status) {
  status = 2;
  MoaError rc = host.Register();
  if (rc != kMoaErrNone) {
    std::cerr << "xtrahost: registration failed with " << Hex(rc) << "\n";
    return false;
  }
  std::vector<MoaID> scripts = host.ClassesWith(IMoaMmXScript::kIID);
  if (scripts.empty()) {
    std::cerr << "xtrahost: the Xtra has no scripting class\n";
    return false;
  }
  session.method = MethodIndex(host.MsgTable(scripts.front()), method);
  if (session.method < 0) {
    std::cerr << "xtrahost: the Xtra has no method " << method << "\n";
    return false;
  }
  rc = host.NewInstance(scripts.front(), IMoaMmXScript::kIID, &session.instance);
  if (rc != kMoaErrNone) {
    std::cerr << "xtrahost: creating the instance failed with " << Hex(rc) << "\n";
    return false;
  }
  status = 0;
  return true;
}

// Calls the method with the code and the variable name; the result as Lingo shows it.
std::string CallOnce(XtraHost& host, const Session& session, const std::string& code, const std::string& variable) {
  HostValues& values = host.Values();
  std::vector<MoaMmValue> args = {values.NewObject(session.instance), values.NewString(code),
                                  values.NewString(variable)};
  MoaMmValue result{};
  host.CallMethod(static_cast<IMoaMmXScript*>(session.instance), session.method, args, result);
  std::string shown = values.Format(result);
  values.Release(result);
  for (const MoaMmValue& arg : args) values.Release(arg);
  return shown;
}

int Call(XtraHost& host, const std::string& method, const std::string& file, const std::string& variable) {
  std::string code;
  if (!ReadFile(file, code)) {
    std::cerr << "xtrahost: cannot read " << file << "\n";
    return Finish(host, 2);
  }
  Session session;
  int status = 0;
  if (!Open(host, method, session, status)) return Finish(host, status);
  host.Player().OnCall = [](const HandlerCall& call) {
    const std::string name = Lower(call.name);
    if (name == "codeerror" || name == "runtimeerror") std::cout << call.Text() << "\n" << std::flush;
  };
  const std::string result = CallOnce(host, session, code, variable);
  std::cout << "-- " << result << "\n";
  host.Player().OnCall = nullptr;
  host.ReleaseInstance(session.instance);
  return Finish(host, 0);
}

// Growth of the heap in bytes (negative when it shrank).
long long Growth(size_t before, size_t after) {
  return static_cast<long long>(after) - static_cast<long long>(before);
}

// Heap growth per call, over COUNT calls after a warm-up of COUNT / 10 (at least 10).
int Repeat(XtraHost& host, long count, const std::string& method, const std::string& file,
           const std::string& variable, long long maxGrowth) {
  std::string code;
  if (!ReadFile(file, code)) {
    std::cerr << "xtrahost: cannot read " << file << "\n";
    return Finish(host, 2);
  }
  host.Values().ReuseFreedNumbers = true;
  Session session;
  int status = 0;
  if (!Open(host, method, session, status)) return Finish(host, status);
  std::string result;
  for (long i = 0; i < std::max(10L, count / 10); ++i) result = CallOnce(host, session, code, variable);
  host.Player().ClearCalls();
  const size_t before = HeapBytesInUse();
  for (long i = 0; i < count; ++i) {
    result = CallOnce(host, session, code, variable);
    host.Player().ClearCalls();
  }
  const size_t after = HeapBytesInUse();
  std::cout << "-- " << result << "\n";
  std::cout << "heap after warm-up: " << before << " bytes; after " << count << " calls: " << after
            << " bytes; growth " << Growth(before, after) << " bytes, "
            << static_cast<double>(Growth(before, after)) / static_cast<double>(count) << " per call\n";
  host.ReleaseInstance(session.instance);
  status = Finish(host, 0);
  if (status == 0 && maxGrowth >= 0 && Growth(before, after) > maxGrowth) {
    std::cerr << "xtrahost: the heap grew by more than " << maxGrowth << " bytes\n";
    return 4;
  }
  return status;
}

// One cycle: load, register, one call, release, unload; the exit status of the cycle.
int Cycle(const std::string& library, const std::string& product, const std::string& method, const std::string& code,
          const std::string& variable) {
  XtraHost host(product);
  std::string error;
  if (!host.Load(library, error)) {
    std::cerr << "xtrahost: " << error << "\n";
    return 2;
  }
  host.Values().ReuseFreedNumbers = true;
  Session session;
  int status = 0;
  if (!Open(host, method, session, status)) return Finish(host, status);
  CallOnce(host, session, code, variable);
  host.ReleaseInstance(session.instance);
  return Finish(host, 0);
}

// Heap growth per load/unload cycle, over COUNT cycles after 3 for warm-up.
int Reload(const std::string& library, const std::string& product, long count, const std::string& method,
           const std::string& file, const std::string& variable, long long maxGrowth) {
  std::string code;
  if (!ReadFile(file, code)) {
    std::cerr << "xtrahost: cannot read " << file << "\n";
    return 2;
  }
  for (int i = 0; i < 3; ++i)
    if (int status = Cycle(library, product, method, code, variable); status != 0) return status;
  const size_t before = HeapBytesInUse();
  for (long i = 0; i < count; ++i)
    if (int status = Cycle(library, product, method, code, variable); status != 0) return status;
  const size_t after = HeapBytesInUse();
  const long long perCycle = Growth(before, after) / count;
  std::cout << "heap after warm-up: " << before << " bytes; after " << count << " load/unload cycles: " << after
            << " bytes; growth " << Growth(before, after) << " bytes, " << perCycle << " per cycle\n";
  if (maxGrowth >= 0 && perCycle > maxGrowth) {
    std::cerr << "xtrahost: the heap grew by more than " << maxGrowth << " bytes per cycle\n";
    return 4;
  }
  return 0;
}

// The number the word writes (digits only); -1 when it writes none.
long NumberOf(const std::string& word) {
  char* end = nullptr;
  const long n = std::strtol(word.c_str(), &end, 10);
  return end != word.c_str() && *end == '\0' && word[0] != '-' ? n : -1;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string library = kDefaultLibrary;
  std::string product = "Director";
  long long maxGrowth = -1;
  size_t i = 0;
  for (; i + 1 < words.size() && words[i].rfind("--", 0) == 0; i += 2) {
    if (words[i] == "--library") library = words[i + 1];
    else if (words[i] == "--product") product = words[i + 1];
    else if (words[i] == "--max-growth" && NumberOf(words[i + 1]) >= 0) maxGrowth = NumberOf(words[i + 1]);
    else return Usage();
  }
  std::vector<std::string> command(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
  bool isRegister = command.size() == 1 && command[0] == "register";
  bool isCall = command.size() == 4 && command[0] == "call";
  bool isSoak = command.size() == 5 && (command[0] == "repeat" || command[0] == "reload") && NumberOf(command[1]) > 0;
  if (!isRegister && !isCall && !isSoak) return Usage();
  if (isSoak && command[0] == "reload")
    return Reload(library, product, NumberOf(command[1]), command[2], command[3], command[4], maxGrowth);

  XtraHost host(product);
  std::string error;
  if (!host.Load(library, error)) {
    std::cerr << "xtrahost: " << error << "\n";
    return 2;
  }
  if (isSoak) return Repeat(host, NumberOf(command[1]), command[2], command[3], command[4], maxGrowth);
  return isRegister ? Register(host) : Call(host, command[1], command[2], command[3]);
}
