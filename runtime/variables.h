// The stand-in host's variable database: integer, text and integer-array
// variables, reached by name (for the parser and the test API) and by number
// (for the host operations, which must stay cheap).
//
// Resetting the database is cheap too, as fuzz targets reset it for every
// input: a variable's storage outlives the reset and serves the variable that
// gets its number next, and an array's elements are zeroed only where they
// were written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host_records.h"

namespace quorvex {

enum class Kind { Int, Text, Array };

struct Variable {
  std::u16string name;
  uint16_t number = 0;
  Kind kind = Kind::Int;
  int32_t integer = 0;
  std::u16string text;
  bool has_definition = true;
  VarDef def{};       // handed out by QVFindVar; its address is stable
  uint8_t host[6]{};  // the host bytes of references to it

  int32_t Highest() const;
  // An array's element, 0 to Highest().
  int32_t Element(int32_t index) const { return elements_[static_cast<size_t>(index)]; }
  void SetElement(int32_t index, int32_t value);
  // Replaces kind and value; keeps name, number and the address of def.
  void MakeInt(int32_t value);
  void MakeText(std::u16string_view value);
  void MakeArray(int32_t highest, bool with_definition);
  // Drops the elements above highest; the definition says so at once.
  void Shrink(int32_t highest);

 private:
  friend class Database;
  void ZeroWritten();

  bool live_ = false;  // defined since the last reset
  int32_t highest_ = 0;
  // At least highest_ + 1 elements, every one 0 but those listed in written_
  // (all of them may be nonzero once written_ has as many entries).
  std::vector<int32_t> elements_;
  std::vector<int32_t> written_;
};

class Database {
 public:
  // Every variable goes; the next definitions get the same numbers in the
  // same order as before, with the storage those numbers had.
  void Clear();
  // The variable of that name, made when new; nullptr when the database is full.
  Variable* Define(std::u16string_view name);
  Variable* Find(std::u16string_view name);
  // The live variables' numbers, in the order they were handed out.
  const std::vector<uint16_t>& numbers() const { return defined_; }
  // nullptr when no variable has that number.
  Variable* ByNumber(int32_t number) {
    if (number <= 0 || number >= static_cast<int32_t>(by_number_.size())) return nullptr;
    Variable* variable = by_number_[number].get();
    return variable != nullptr && variable->live_ ? variable : nullptr;
  }

 private:
  std::vector<std::unique_ptr<Variable>> by_number_;
  std::vector<uint16_t> defined_;  // numbers in the order they were handed out
  std::unordered_map<std::u16string, uint16_t> by_name_;
};

}  // namespace quorvex
