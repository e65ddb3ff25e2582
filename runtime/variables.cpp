// The variable database: defining, finding and resetting variables, and an
// array's elements kept as they were written.
#include "variables.h"

#include <algorithm>

#include "quorvex_api.h"

namespace quorvex {
namespace {

constexpr int32_t MAX_VARIABLES = 32767;

// Numbers go out in a scattered order (a stride coprime to 32767 walks all of
// 1..32767), so a variable's number is never a small count or index by
// accident and always needs both of its bytes.
constexpr int32_t NUMBER_STRIDE = 7919;

uint16_t NumberOfDefinition(int32_t ordinal) {
  return static_cast<uint16_t>((static_cast<int64_t>(ordinal) * NUMBER_STRIDE) % MAX_VARIABLES + 1);
}

// Every bit but the highest index's set, so that a reader that forgets the
// shift or the mask gets a wrong highest index.
constexpr uint32_t DEF_NOISE = ~(DEF_HIGHEST_MASK << DEF_HIGHEST_SHIFT);

uint32_t DefinitionWord(int32_t highest) {
  return DEF_NOISE | (static_cast<uint32_t>(highest) << DEF_HIGHEST_SHIFT);
}

// The host's six bytes of a reference to a number, as DBGetVar fills them.
struct HostBytes {
  uint8_t bytes[6];
};

HostBytes HostBytesFor(uint16_t number) {
  // Every byte nonzero, and different for different numbers.
  return {{0xC5, static_cast<uint8_t>(0x80 | (number & 0x7F)),
           static_cast<uint8_t>(0x80 | ((number >> 7) & 0x7F)),
           static_cast<uint8_t>(0x80 | (number >> 14)), 0x5A, 0x3C}};
}

}  // namespace

int32_t Variable::Highest() const {
  return kind == Kind::Array ? highest_ : 0;
}

void Variable::SetElement(int32_t index, int32_t value) {
  int32_t& element = elements_[static_cast<size_t>(index)];
  if (element == 0 && value != 0 && written_.size() < elements_.size()) written_.push_back(index);
  element = value;
}

void Variable::ZeroWritten() {
  if (written_.size() >= elements_.size()) {
    std::fill(elements_.begin(), elements_.end(), 0);
  } else {
    for (int32_t index : written_) elements_[static_cast<size_t>(index)] = 0;
  }
  written_.clear();
}

void Variable::MakeInt(int32_t value) {
  kind = Kind::Int;
  integer = value;
  text.clear();
  ZeroWritten();
  highest_ = 0;
  has_definition = true;
  def.word = DEF_NOISE;
}

void Variable::MakeText(std::u16string_view value) {
  kind = Kind::Text;
  integer = 0;
  text.assign(value);
  ZeroWritten();
  highest_ = 0;
  has_definition = true;
  def.word = DEF_NOISE;
}

void Variable::MakeArray(int32_t highest, bool with_definition) {
  kind = Kind::Array;
  integer = 0;
  text.clear();
  ZeroWritten();
  if (elements_.size() <= static_cast<size_t>(highest))
    elements_.resize(static_cast<size_t>(highest) + 1);
  highest_ = highest;
  has_definition = with_definition;
  def.word = DefinitionWord(highest);
}

// The dropped elements keep their values, out of reach, until the storage is
// zeroed for its next use.
void Variable::Shrink(int32_t highest) {
  highest_ = highest;
  def.word = DefinitionWord(highest);
}

void Database::Clear() {
  for (uint16_t number : defined_) by_number_[number]->live_ = false;
  defined_.clear();
  by_name_.clear();
}

Variable* Database::Define(std::u16string_view name) {
  if (Variable* existing = Find(name)) return existing;
  int32_t ordinal = static_cast<int32_t>(defined_.size());
  if (ordinal >= MAX_VARIABLES) return nullptr;
  uint16_t number = NumberOfDefinition(ordinal);
  if (by_number_.empty()) by_number_.resize(MAX_VARIABLES + 1);
  std::unique_ptr<Variable>& variable = by_number_[number];
  if (!variable) variable = std::make_unique<Variable>();
  variable->name.assign(name);
  variable->number = number;
  HostBytes host = HostBytesFor(number);
  std::copy_n(host.bytes, 6, variable->host);
  variable->MakeInt(0);
  variable->live_ = true;
  by_name_.emplace(variable->name, number);
  defined_.push_back(number);
  return variable.get();
}

Variable* Database::Find(std::u16string_view name) {
  auto it = by_name_.find(std::u16string(name));
  return it == by_name_.end() ? nullptr : ByNumber(it->second);
}

}  // namespace quorvex
