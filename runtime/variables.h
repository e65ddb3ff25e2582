// The stand-in host's variable database: integer, text and integer-array
// variables, reached by name (for the parser and the test API) and by number
// (for the host operations, which must stay cheap).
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
  std::vector<int32_t> elements;  // an array's elements 0 to highest
  bool hasDefinition = true;
  VarDef def{};       // handed out by QVFindVar; its address is stable
  uint8_t host[6]{};  // the host bytes of references to it

  int32_t Highest() const;
  // Replaces kind and value; keeps name, number and the address of def.
  void MakeInt(int32_t value);
  void MakeText(std::u16string_view value);
  void MakeArray(int32_t highest, bool withDefinition);
  // Drops the elements above highest; the definition says so at once.
  void Shrink(int32_t highest);
};

class Database {
 public:
  void Clear();
  // The variable of that name, made when new; nullptr when the database is full.
  Variable* Define(std::u16string_view name);
  Variable* Find(std::u16string_view name);
  // nullptr when no variable has that number.
  Variable* ByNumber(int32_t number) {
    if (number <= 0 || number >= static_cast<int32_t>(byNumber_.size())) return nullptr;
    return byNumber_[number].get();
  }

 private:
  std::vector<std::unique_ptr<Variable>> byNumber_;
  std::unordered_map<std::u16string, uint16_t> byName_;
};

// Inline, as every host operation starts here.
inline Database& TheDatabase() {
  static Database database;
  return database;
}

}  // namespace quorvex
