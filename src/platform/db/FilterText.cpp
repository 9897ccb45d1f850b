/*
 * Turns a filter text into a tree of conditions, then tests rows against it or writes it as an SQL
 * condition. FilterExpression::Parse runs Parser, whose recursive descent builds the nodes and
 * converts literals and parameters to the stored form of their field. Matches decides exactly,
 * through Evaluate; SqlCondition, through NodeSql, may let more rows pass but must not drop one
 * that Evaluate accepts, so a change to either has to be checked against the other. Nodes keep
 * field indexes, so the callbacks must number fields as the list given to Parse did.
 */
#include "platform/db/FilterText.h"

#include "platform/db/Dialect.h"

#include "platform/db/DbError.h"
#include "platform/db/FieldValues.h"
#include "platform/db/SqlTokens.h"
#include "platform/text/TextCodec.h"

namespace vyr {

// And and Or use both children, Not uses Left alone, and Compare uses neither.
struct FilterExpression::Node {
  enum class Kind { And, Or, Not, Compare } What = Kind::Compare;
  std::unique_ptr<Node> Left, Right;
  // Compare: field op value.
  int Field = -1;
  FieldKind FieldType = FieldKind::String;
  std::string Op;
  // Set for the word Null, a Null parameter or a value that converts to Null; Value is then not
  // read.
  bool ValueIsNull = false;
  // Value is the text without its *, and only that many leading bytes of the field are compared.
  bool Prefix = false;
  DbValue Value;
};

namespace {

class Parser {
 public:
  // The fields and parameters are held by reference and must outlive the parser; the text is
  // copied for the error messages.
  Parser(const std::string& text, const std::vector<FieldDef>& fields, const FilterParams& params,
         FilterOptions options)
      : text_(text), fields_(fields), params_(params), options_(options) {
    for (SqlToken& token : TokenizeSql(text))
      if (token.What != SqlToken::Kind::Space) tokens_.push_back(std::move(token));
    // "[F1]" arrives as "[", word, "]": fold it into one name token.
    std::vector<SqlToken> merged;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].IsPunct('[')) {
        std::string name;
        std::size_t k = i + 1;
        while (k < tokens_.size() && !tokens_[k].IsPunct(']')) name += tokens_[k++].Text;
        merged.push_back({SqlToken::Kind::Backquoted, "`" + name + "`"});
        // Leaves i on the closing bracket, which the loop's own ++i then steps over.
        i = k;
        continue;
      }
      merged.push_back(tokens_[i]);
    }
    tokens_ = std::move(merged);
  }

  std::unique_ptr<FilterExpression::Node> Parse() {
    auto node = ParseOr();
    // A whole expression may end before the text does, as in "(A = 1) B = 2"; without this test
    // the rest would be silently ignored.
    if (pos_ != tokens_.size()) Fail("unexpected " + tokens_[pos_].Text);
    return node;
  }

 private:
  using Node = FilterExpression::Node;

  [[noreturn]] void Fail(const std::string& what) const {
    throw DbError(DbErrorKind::General, DbErrorCode::General,
                  "Filter expression incorrect: " + what + "\r\n" + text_);
  }
  bool AtWord(std::string_view word) const { return pos_ < tokens_.size() && tokens_[pos_].Is(word); }

  // The weakest binding level: each side is a whole ParseAnd, so "A = 1 or B = 2 and C = 3"
  // becomes Or(A, And(B, C)). Repeated operators group to the left.
  std::unique_ptr<Node> ParseOr() {
    auto left = ParseAnd();
    while (AtWord("or")) {
      ++pos_;
      auto node = std::make_unique<Node>();
      node->What = Node::Kind::Or;
      node->Left = std::move(left);
      node->Right = ParseAnd();
      left = std::move(node);
    }
    return left;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto left = ParseUnary();
    while (AtWord("and")) {
      ++pos_;
      auto node = std::make_unique<Node>();
      node->What = Node::Kind::And;
      node->Left = std::move(left);
      node->Right = ParseUnary();
      left = std::move(node);
    }
    return left;
  }

  // "not" takes only the next unary, so "not A = 1 and B = 2" becomes And(Not(A), B). Parentheses
  // start again at ParseOr and leave no node of their own.
  std::unique_ptr<Node> ParseUnary() {
    if (AtWord("not")) {
      ++pos_;
      auto node = std::make_unique<Node>();
      node->What = Node::Kind::Not;
      node->Left = ParseUnary();
      return node;
    }
    if (pos_ < tokens_.size() && tokens_[pos_].IsPunct('(')) {
      ++pos_;
      auto node = ParseOr();
      if (pos_ >= tokens_.size() || !tokens_[pos_].IsPunct(')')) Fail("missing )");
      ++pos_;
      return node;
    }
    return ParseCompare();
  }

  // Gives the index of the first field with that name, or -1. ParseCompare also uses the -1 to
  // tell a double-quoted text from a double-quoted field name.
  int FieldOf(const SqlToken& token) const {
    if (token.What != SqlToken::Kind::Word && token.What != SqlToken::Kind::Backquoted &&
        token.What != SqlToken::Kind::DoubleQuoted)
      return -1;
    std::string name = token.Name();
    if (token.What == SqlToken::Kind::DoubleQuoted) name = name.substr(1, name.size() - 2);
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (SameName(fields_[i].Name, name)) return static_cast<int>(i);
    return -1;
  }

  std::string ReadOperator() {
    if (pos_ >= tokens_.size()) Fail("missing operator");
    std::string op = tokens_[pos_++].Text;
    // The two characters of an operator may come as separate tokens, "<" and then "=", and are
    // joined here to "<=".
    if ((op == "<" || op == ">") && pos_ < tokens_.size() &&
        (tokens_[pos_].IsPunct('=') || (op == "<" && tokens_[pos_].IsPunct('>'))))
      op += tokens_[pos_++].Text;
    if (op != "=" && op != "<>" && op != "<" && op != ">" && op != "<=" && op != ">=") Fail("operator " + op);
    return op;
  }

  // Drops the outer quotes and reads a doubled quote as one: 'it''s' gives it's.
  static std::string Unquote(const std::string& quoted) {
    std::string inner;
    const char quote = quoted.front();
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
      inner += quoted[i];
      if (quoted[i] == quote && quoted[i + 1] == quote) ++i;
    }
    return inner;
  }

  std::unique_ptr<Node> ParseCompare() {
    if (pos_ >= tokens_.size()) Fail("missing condition");
    auto node = std::make_unique<Node>();
    int field = FieldOf(tokens_[pos_]);
    if (field < 0) Fail("unknown field " + tokens_[pos_].Text);
    ++pos_;
    node->Field = field;
    node->FieldType = fields_[field].Kind;
    node->Op = ReadOperator();
    if (pos_ >= tokens_.size()) Fail("missing value");
    const SqlToken& token = tokens_[pos_++];
    Variant value;
    if (token.Is("Null")) {
      node->ValueIsNull = true;
      return node;
    } else if (token.Is("True") || token.Is("False")) {
      value = Variant(token.Is("True"));
    } else if (token.What == SqlToken::Kind::SingleQuoted ||
               (token.What == SqlToken::Kind::DoubleQuoted && FieldOf(token) < 0)) {
      std::string text = Unquote(token.Text);
      // Only a quoted literal can ask for a prefix match: a parameter holding "AB*" is compared
      // with its star as a plain character.
      if (!options_.NoPartialCompare && !text.empty() && text.back() == '*' && IsTextKind(node->FieldType)) {
        text.pop_back();
        node->Prefix = true;
      }
      value = Variant(text);
    } else if (token.What == SqlToken::Kind::Number) {
      value = Variant(ParseDouble(token.Text));
    } else if (token.IsPunct('-') && pos_ < tokens_.size() && tokens_[pos_].What == SqlToken::Kind::Number) {
      value = Variant(-ParseDouble(tokens_[pos_++].Text));
    } else if (token.What == SqlToken::Kind::Param) {
      // The map's keys carry no colon, so it is dropped first; the lookup is case-sensitive. The
      // value is taken now, so a later change of the parameter needs a new Parse.
      auto found = params_.find(token.Text.substr(1));
      if (found == params_.end()) Fail("no value for " + token.Text);
      value = found->second;
      if (value.IsNull()) {
        node->ValueIsNull = true;
        return node;
      }
    } else {
      Fail("value " + token.Text);
    }
    if (IsTextKind(node->FieldType)) {
      // A Boolean kept in a text column holds "T" or "F".
      const std::string text =
          value.GetKind() == Variant::Kind::Boolean ? (value.AsBoolean() ? "T" : "F") : value.AsString();
      // ToStoredValue is not used for text because it would turn an empty text into Null and cut a
      // long one; here an empty value stays an empty text.
      node->Value = DbValue::Text(Big5ToUtf8(text));
    } else {
      FieldDef def = fields_[field];
      // Without a Size the value is not cut. A 6-byte value cut to a Bytes column of 4 could equal
      // a row that it does not match.
      def.Size = 0;
      node->Value = ToStoredValue(value, def);
      // An empty literal against a number or date converts to Null, so the condition then acts as
      // if Null had been written.
      if (node->Value.IsNull()) node->ValueIsNull = true;
    }
    return node;
  }

  static double ParseDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

  std::string text_;
  const std::vector<FieldDef>& fields_;
  const FilterParams& params_;
  FilterOptions options_;
  std::vector<SqlToken> tokens_;
  std::size_t pos_ = 0;
  friend class vyr::FilterExpression;

 public:
  bool CaseInsensitive() const { return options_.CaseInsensitive; }
};

// Every condition is plainly true or false, with no unknown as in SQL: for a Null number field,
// "not (A = 3)" is true.
bool Evaluate(const FilterExpression::Node& node, const std::function<DbValueView(int)>& value, bool ci) {
  using Kind = FilterExpression::Node::Kind;
  switch (node.What) {
    case Kind::And: return Evaluate(*node.Left, value, ci) && Evaluate(*node.Right, value, ci);
    case Kind::Or: return Evaluate(*node.Left, value, ci) || Evaluate(*node.Right, value, ci);
    case Kind::Not: return !Evaluate(*node.Left, value, ci);
    case Kind::Compare: break;
  }
  DbValueView field = value(node.Field);
  const bool text = IsTextKind(node.FieldType);
  // A blank text is stored as Null and compares as an empty text.
  if (text && field.IsNull()) field = DbValueView{DbType::Text, 0, 0, {}};
  // An empty text counts as Null too, so "= Null" finds blank fields in either form.
  const bool fieldNull = field.IsNull() || (text && field.Bytes.empty());
  if (node.ValueIsNull) {
    if (node.Op == "=") return fieldNull;
    if (node.Op == "<>") return !fieldNull;
    return false;
  }
  // A Null that is not text differs from every value but has no order: "A <> 3" holds, while "A <
  // 3" and "A >= 3" do not.
  if (field.IsNull()) return node.Op == "<>";
  int order;
  if (node.Prefix) {
    // With 'AB*' a field "ABC" is cut to "AB" and compares equal, while the shorter "A" stays
    // whole and does not.
    std::string_view head = field.Bytes.substr(0, node.Value.Bytes.size());
    order = CompareDbValues(DbValueView{DbType::Text, 0, 0, head}, ViewOf(node.Value), ci);
  } else {
    order = CompareDbValues(field, ViewOf(node.Value), ci && text);
  }
  if (node.Op == "=") return order == 0;
  if (node.Op == "<>") return order != 0;
  if (node.Op == "<") return order < 0;
  if (node.Op == ">") return order > 0;
  if (node.Op == "<=") return order <= 0;
  return order >= 0;
}

// Comparisons the engines make exactly as Evaluate does go into the SQL;
// the others (texts ordered or unequal, where the server ignores trailing
// spaces, and negations) narrow nothing.
std::string NodeSql(const FilterExpression::Node& node, const std::function<std::string(int)>& column,
                    const Dialect& dialect, bool ci, std::vector<DbValue>& binds) {
  using Kind = FilterExpression::Node::Kind;
  if (node.What == Kind::And || node.What == Kind::Or) {
    // An empty result means no narrowing and must leave binds as it was, or the values would no
    // longer line up with the "?" marks.
    const std::size_t mark = binds.size();
    const std::string left = NodeSql(*node.Left, column, dialect, ci, binds);
    const std::string right = NodeSql(*node.Right, column, dialect, ci, binds);
    if (node.What == Kind::And) {
      // One side alone still keeps every row that satisfies both, so an And can drop the side that
      // has no SQL.
      if (left.empty() || right.empty()) return left + right;
      return "(" + left + " AND " + right + ")";
    }
    // An Or cannot: a row may match through the side that has no SQL. The whole Or is given up,
    // and the values its other side added are taken back.
    if (left.empty() || right.empty()) {
      binds.resize(mark);
      return {};
    }
    return "(" + left + " OR " + right + ")";
  }
  // Negating a condition that keeps too many rows would drop rows that match, so a negation adds
  // no SQL.
  if (node.What == Kind::Not) return {};
  const std::string name = column(node.Field);
  const bool text = IsTextKind(node.FieldType);
  if (node.ValueIsNull) {
    // A text column may hold a blank as '' as well as Null, and Evaluate accepts both.
    if (node.Op == "=") return text ? "(" + name + " IS NULL OR " + name + " = '')" : name + " IS NULL";
    if (node.Op == "<>") return name + " IS NOT NULL";
    return "1 = 0";
  }
  if (text) {
    if (node.Op != "=") return {};
    if (node.Prefix) {
      // An empty prefix, from '*', matches every text, so there is nothing to narrow.
      if (node.Value.Bytes.empty()) return {};
      // Every text that begins with the value sorts at or after it.
      binds.push_back(ci ? DbValue::Text(AsciiLower(node.Value.Bytes)) : node.Value);
      return (ci ? dialect.FoldedText(name) : name) + " >= ?";
    }
    binds.push_back(ci ? DbValue::Text(AsciiLower(node.Value.Bytes)) : node.Value);
    // A blank text is stored as Null and equals an empty value.
    if (node.Value.Bytes.empty()) return "(" + name + " IS NULL OR " + name + " = ?)";
    return (ci ? dialect.FoldedText(name) : name) + " = ?";
  }
  binds.push_back(node.Value);
  // In SQL a Null is not "<>" to anything, yet Evaluate accepts it, so it is let in by name.
  if (node.Op == "<>") return "(" + name + " IS NULL OR " + name + " <> ?)";
  return name + " " + node.Op + " ?";
}

// Goes from left to right and keeps repeats: "A = 1 or A = 2" gives the index of A twice.
void CollectFields(const FilterExpression::Node& node, std::vector<int>& fields) {
  if (node.What == FilterExpression::Node::Kind::Compare) {
    fields.push_back(node.Field);
    return;
  }
  if (node.Left) CollectFields(*node.Left, fields);
  if (node.Right) CollectFields(*node.Right, fields);
}

}  // namespace

// These are defined here because unique_ptr needs the complete Node to destroy it, and the header
// only declares that type.
FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

FilterExpression FilterExpression::Parse(const std::string& text, const std::vector<FieldDef>& fields,
                                         const FilterParams& params, FilterOptions options) {
  FilterExpression expression;
  bool blank = true;
  // The cast keeps the high bytes of Big5 text from counting as negative and therefore blank. A
  // blank text leaves the root unset, which is the empty filter.
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') blank = false;
  if (blank) return expression;
  Parser parser(text, fields, params, options);
  expression.root_ = parser.Parse();
  expression.caseInsensitive_ = options.CaseInsensitive;
  return expression;
}

bool FilterExpression::Matches(const std::function<DbValueView(int)>& value) const {
  // Without a root there is no condition, so every row matches.
  return !root_ || Evaluate(*root_, value, caseInsensitive_);
}

std::string FilterExpression::SqlCondition(const std::function<std::string(int)>& column,
                                           const Dialect& dialect, std::vector<DbValue>& binds) const {
  if (!root_) return {};
  return NodeSql(*root_, column, dialect, caseInsensitive_, binds);
}

std::vector<int> FilterExpression::FieldsUsed() const {
  std::vector<int> fields;
  if (root_) CollectFields(*root_, fields);
  return fields;
}

}  // namespace vyr
