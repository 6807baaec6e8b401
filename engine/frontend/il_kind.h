#pragma once
// The element names of the IL vocabulary, enumerated. An IL element's kind is found from its
// name without regard to case; a name outside the vocabulary is Other.

#include <cstdint>
#include <string_view>

namespace qor {

enum class IlKind : uint8_t {
  Other,
  // Node elements.
  Program,
  Uses,
  Types,
  Const,
  Var,
  Array,
  Dim,
  Init,
  Expr,
  Set,
  Dsgn,
  New,
  Delete,
  AssignStmt,
  CallStmt,
  CompoundStmt,
  IfStmt,
  ThenStmt,
  ElseStmt,
  CaseStmt,
  CaseSelector,
  WhileStmt,
  RepeatStmt,
  ForStmt,
  VbForStmt,
  CppForStmt,
  TryStmt,
  ExceptStmt,
  FinallyStmt,
  With,
  Procedure,
  Function,
  Parameters,
  VarParams,
  Return,
  Break,
  Continue,
  Exit,
  Empty,
  // Value elements.
  Ident,
  Type,
  Name,
  Node,
  Number,
  String,
  Op,
  Addr,
  Range,
  Downto,
  Modificator,
  Inverse,
  VarParam,
  File,
};

// The kind of an element name (no case).
IlKind IlKindOf(std::string_view name) noexcept;
// The name of a kind in lower case; empty for Other.
std::string_view IlKindName(IlKind kind) noexcept;

}  // namespace qor
