// Runs parsed commands against the stand-in host and the loaded plug-in,
// printing what each command shows.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "call_trace.h"
#include "command.h"
#include "plugin.h"

class Session {
 public:
  Session(UserFunctions functions, std::ostream& out) : functions_(functions), out_(out) {}

  // A fresh host: no variables, trace off, QVReadString behaving.
  void Start();
  // Gives what went wrong, or "" when the command ran. A failed expect is
  // what went wrong too.
  std::string Run(const Command& command);
  // Where the next command comes from ("FILE:LINE"), for a crash report.
  void At(std::string where) { where_ = std::move(where); }

 private:
  // What a value evaluated to: a literal, or what a call left in its result.
  struct Evaluated {
    bool is_text = false;
    int32_t integer = 0;
    std::u16string text;
  };

  std::string Run(const Nothing&) { return {}; }
  std::string Run(const Define& define);
  std::string Run(const DefineArray& array);
  std::string Run(const Set& set);
  std::string Run(const Show& show);
  std::string Run(const Call& call);
  std::string Run(const Expectation& expect);
  std::string Run(const Trace& trace);
  std::string Run(const ReadStringMode& mode);
  std::string Run(const Help&);
  std::string Run(const Quit&) { return {}; }

  std::string SetVariable(const std::string& name, const Value& value);
  std::string SetElement(const Target& given, const Value& value);
  std::string ShowElements(const Target& given);
  std::string ReadVariable(const std::string& name, Evaluated& evaluated);
  std::string Evaluate(const Value& value, Evaluated& evaluated);
  std::string Invoke(const Call& call, Evaluated& evaluated);
  std::string MakeArgument(const Argument& argument, size_t position, HostValue& value);
  std::string ReadResult(const HostValue& result, Evaluated& evaluated);
  void PrintTrace(const std::vector<QvxCall>& log);

  UserFunctions functions_;
  std::ostream& out_;
  std::string where_ = "zelhost";
  bool trace_ = false;
};
