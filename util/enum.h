// Enumerations declared from one member list each.
//
// QH_ENUM(Type, LIST) declares `enum class Type : std::int32_t` and, next to it, the array of
// member names. EnumName, ParseEnum, EnumCount and EnumValues all read that array (found by
// argument-dependent lookup of EnumNamesOf), so a member's text and value cannot drift apart.
// Member names are written into saved text and asset ids, so they are spelled exactly as listed.
#pragma once

#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#define QH_ENUM_MEMBER_(name) name,
#define QH_ENUM_NAME_(name) #name,

#define QH_ENUM(Type, LIST)                                                                   \
  enum class Type : std::int32_t { LIST(QH_ENUM_MEMBER_) };                                  \
  inline constexpr std::string_view k##Type##Names[] = {LIST(QH_ENUM_NAME_)};                \
  constexpr std::span<const std::string_view> EnumNamesOf(Type) { return k##Type##Names; }

namespace qh::util {

template <class E>
concept NamedEnum = requires(E e) {
  { EnumNamesOf(e) } -> std::same_as<std::span<const std::string_view>>;
};

template <NamedEnum E>
constexpr int EnumCount() {
  return static_cast<int>(EnumNamesOf(E{}).size());
}

template <NamedEnum E>
constexpr bool IsDefined(E e) {
  const auto v = static_cast<std::int32_t>(e);
  return v >= 0 && v < EnumCount<E>();
}

// The member's name; a value outside the list gives its decimal number, so a corrupt value
// still prints as something a reader can trace.
template <NamedEnum E>
std::string EnumName(E e) {
  if (IsDefined(e)) return std::string(EnumNamesOf(e)[static_cast<std::size_t>(e)]);
  return std::to_string(static_cast<std::int32_t>(e));
}

template <NamedEnum E>
constexpr std::string_view EnumNameView(E e) {
  return IsDefined(e) ? EnumNamesOf(e)[static_cast<std::size_t>(e)] : std::string_view{};
}

template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  values.reserve(EnumCount<E>());
  for (int i = 0; i < EnumCount<E>(); ++i) values.push_back(static_cast<E>(i));
  return values;
}

// Text back to a member: the exact, case-sensitive member name, or a decimal number naming a
// member's value. Anything else gives `failValue`.
template <NamedEnum E>
E ParseEnum(std::string_view text, E failValue) {
  static const auto* byName = [] {
    auto* map = new std::unordered_map<std::string_view, E>();
    const auto names = EnumNamesOf(E{});
    for (std::size_t i = 0; i < names.size(); ++i) map->emplace(names[i], static_cast<E>(i));
    return map;
  }();
  if (auto it = byName->find(text); it != byName->end()) return it->second;
  if (text.empty()) return failValue;
  std::string_view digits = text;
  if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return failValue;
  std::int64_t value = 0;
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return failValue;
  if (value < 0 || value >= EnumCount<E>()) return failValue;
  return static_cast<E>(value);
}

}  // namespace qh::util
