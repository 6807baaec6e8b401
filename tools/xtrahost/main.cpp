// xtrahost: loads a scripting Xtra as Director or Authorware would and
// registers it or calls one of its methods.
//
//   xtrahost [--library PATH] [--product NAME] register
//   xtrahost [--library PATH] [--product NAME] call METHOD FILE VAR
//
// Exit status: 0 done, 1 wrong usage, 2 the Xtra could not be loaded,
// registered or called, 3 host values, memory or references still held at
// exit (each reported on the standard error).
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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
               "       xtrahost [--library PATH] [--product NAME] call METHOD FILE VAR\n";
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

int Call(XtraHost& host, const std::string& method, const std::string& file, const std::string& variable) {
  std::string code;
  if (!ReadFile(file, code)) {
    std::cerr << "xtrahost: cannot read " << file << "\n";
    return Finish(host, 2);
  }
  MoaError rc = host.Register();
  if (rc != kMoaErrNone) {
    std::cerr << "xtrahost: registration failed with " << Hex(rc) << "\n";
    return Finish(host, 2);
  }
  std::vector<MoaID> scripts = host.ClassesWith(IMoaMmXScript::kIID);
  if (scripts.empty()) {
    std::cerr << "xtrahost: the Xtra has no scripting class\n";
    return Finish(host, 2);
  }
  MoaLong index = MethodIndex(host.MsgTable(scripts.front()), method);
  if (index < 0) {
    std::cerr << "xtrahost: the Xtra has no method " << method << "\n";
    return Finish(host, 2);
  }

  void* iface = nullptr;
  rc = host.NewInstance(scripts.front(), IMoaMmXScript::kIID, &iface);
  if (rc != kMoaErrNone) {
    std::cerr << "xtrahost: creating the instance failed with " << Hex(rc) << "\n";
    return Finish(host, 2);
  }
  host.Player().OnCall = [](const HandlerCall& call) {
    const std::string name = Lower(call.name);
    if (name == "codeerror" || name == "runtimeerror") std::cout << call.Text() << "\n" << std::flush;
  };

  HostValues& values = host.Values();
  std::vector<MoaMmValue> args = {values.NewObject(iface), values.NewString(code), values.NewString(variable)};
  MoaMmValue result{};
  host.CallMethod(static_cast<IMoaMmXScript*>(iface), index, args, result);
  std::cout << "-- " << values.Format(result) << "\n";
  values.Release(result);
  for (const MoaMmValue& arg : args) values.Release(arg);
  host.Player().OnCall = nullptr;
  host.ReleaseInstance(iface);
  return Finish(host, 0);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string library = kDefaultLibrary;
  std::string product = "Director";
  size_t i = 0;
  for (; i + 1 < words.size() && words[i].rfind("--", 0) == 0; i += 2) {
    if (words[i] == "--library") library = words[i + 1];
    else if (words[i] == "--product") product = words[i + 1];
    else return Usage();
  }
  std::vector<std::string> command(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
  bool isRegister = command.size() == 1 && command[0] == "register";
  bool isCall = command.size() == 4 && command[0] == "call";
  if (!isRegister && !isCall) return Usage();

  XtraHost host(product);
  std::string error;
  if (!host.Load(library, error)) {
    std::cerr << "xtrahost: " << error << "\n";
    return 2;
  }
  return isRegister ? Register(host) : Call(host, command[1], command[2], command[3]);
}
