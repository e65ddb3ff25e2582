// Runs parsed commands against the stand-in host and the loaded plug-in,
// printing what each command shows.
#pragma once

#include <optional>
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
  // what went wrong too. A read is the script runner's, not the session's.
  std::string Run(const Command& command);
  // The notes the last command printed, when it ran.
  const std::vector<std::string>& notes() const { return notes_; }
  // Where the next command comes from ("FILE:LINE"), for a crash report.
  void At(std::string where) { where_ = std::move(where); }

 private:
  void Run(const Nothing&) {}
  void Run(const Define& define);
  void Run(const DefineArray& array);
  void Run(const Set& set);
  void Run(const Show& show);
  void Run(const Vars&);
  void Run(const Invoke& invoke) { Evaluate(invoke.call); }
  void Run(const Expectation& expect);
  void Run(const Trace& trace) { trace_ = trace.on; }
  void Run(const ReadStringMode& mode);
  void Run(const Read&) {}  // the script runner's
  void Run(const Help& help);
  void Run(const Quit&) {}

  // A literal operand: what an operand or a sum gives.
  std::optional<Operand> Value(const Operand& operand);
  Operand Evaluate(const Operand& operand);
  Operand Evaluate(const Sum& sum);
  Operand Invoke(const Operand& call);
  std::vector<HostValue> MakeArguments(const std::vector<Operand>& arguments);
  Operand ReadResult(const HostValue& result, std::string& error);

  UserFunctions functions_;
  std::ostream& out_;
  std::string where_ = "zelhost";
  bool trace_ = false;
  std::vector<std::string> notes_;
};
