// Tokenizer and recursive reader of Valve's text key-values format.
#include "steam/key_values.h"

namespace gavrix::steam {

namespace {

// Only a-z are folded to upper case, so "AppState" equals "appstate" while every other byte must
// match exactly; different lengths never match.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Bad carries its reason in Reader::problem; End means the text ran out outside quoted text.
enum class Token { Text, Open, Close, End, Bad };

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // Skipping the mark keeps its bytes out of the first bare key.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a UTF-8 byte-order mark
  }

  // The next token, conditions skipped; a text token's content goes to text.
  Token next(std::string& text) {
    // A text token that was a [condition] is dropped and the next one read, so a condition never
    // takes the place of a key or value.
    for (;;) {
      Token t = raw(text);
      if (t != Token::Text || !condition_) return t;
    }
  }
  int line() const { return line_; }
  const std::string& problem() const { return problem_; }
  Token fail(std::string what) {
    problem_ = std::move(what);
    return Token::Bad;
  }

 private:
  void skipSpaceAndComments();
  Token quoted(std::string& text);
  Token raw(std::string& text);

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  bool condition_ = false;  // the last text token was a [condition]
  std::string problem_;
};

void Reader::skipSpaceAndComments() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    // The line is counted before the newline is stepped over; a // comment stops on its newline,
    // leaving it for the next pass to count.
    if (c == '\n') ++line_;
    if (IsBlank(c)) {
      ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else {
      return;
    }
  }
}

Token Reader::quoted(std::string& text) {
  // Steps over the opening quote, on which raw leaves pos_.
  ++pos_;
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (c == '"') return Token::Text;
    if (c == '\n') ++line_;
    // Only four escapes are translated. For any other, the backslash is kept and the next
    // character is read as usual on the next pass, so \x stays two characters.
    if (c == '\\' && pos_ < text_.size()) {
      const char e = text_[pos_];
      if (e == '"' || e == '\\' || e == 'n' || e == 't') {
        text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        ++pos_;
        continue;
      }
    }
    text += c;
  }
  return fail("unterminated quoted text");
}

Token Reader::raw(std::string& text) {
  text.clear();
  condition_ = false;
  skipSpaceAndComments();
  if (pos_ >= text_.size()) return Token::End;
  const char c = text_[pos_];
  if (c == '{' || c == '}') {
    ++pos_;
    return c == '{' ? Token::Open : Token::Close;
  }
  if (c == '"') return quoted(text);
  if (c == '[') {
    // A condition must close on its own line: a newline or the end before ']' is an error.
    const size_t end = text_.find_first_of("]\n", pos_);
    if (end == std::string_view::npos || text_[end] != ']') return fail("unterminated condition");
    pos_ = end + 1;
    condition_ = true;
    return Token::Text;
  }
  // A bare token stops before a blank, a quote, a brace or //, leaving it for the next call; key{
  // gives "key" and then Open.
  while (pos_ < text_.size()) {
    const char b = text_[pos_];
    if (IsBlank(b) || b == '"' || b == '{' || b == '}') break;
    if (b == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') break;
    text += b;
    ++pos_;
  }
  return Token::Text;
}

// Reads pairs into block until its closing brace (or the end, for the root).
bool ReadBlock(Reader& reader, KeyValue& block, int depth, bool root) {
  std::string key, value;
  for (;;) {
    // Here a token is a key, a closing brace or the end; raw clears key first.
    const Token t = reader.next(key);
    if (t == Token::Bad) return false;
    if (t == Token::End) {
      if (root) return true;
      reader.fail("missing closing brace");
      return false;
    }
    if (t == Token::Close) {
      if (!root) return true;
      reader.fail("closing brace without an open block");
      return false;
    }
    if (t == Token::Open) {
      reader.fail("block without a key");
      return false;
    }
    KeyValue pair;
    pair.key = std::move(key);
    const Token v = reader.next(value);
    if (v == Token::Text) {
      pair.value = std::move(value);
    } else if (v == Token::Open) {
      // With the root's children at depth 0, a 32nd nested block is still read and the brace that
      // would open a 33rd is refused.
      if (depth >= kMaxKeyValuesDepth) {
        reader.fail("nested too deep");
        return false;
      }
      pair.block = true;
      if (!ReadBlock(reader, pair, depth + 1, false)) return false;
    } else {
      // Bad already holds its reason; End or Close right after a key means the value is missing.
      if (v != Token::Bad) reader.fail("key without a value");
      return false;
    }
    block.children.push_back(std::move(pair));
  }
}

}  // namespace

const KeyValue* KeyValue::find(std::string_view name) const {
  // With duplicate keys the first one wins.
  for (const KeyValue& child : children)
    if (EqualNoCase(child.key, name)) return &child;
  return nullptr;
}

std::string KeyValue::text(std::string_view name) const {
  const KeyValue* child = find(name);
  // A block child gives an empty string, as a missing child does.
  return child && !child->block ? child->value : std::string();
}

const KeyValue* KeyValue::blockOf(std::string_view name) const {
  const KeyValue* child = find(name);
  return child && child->block ? child : nullptr;
}

std::optional<KeyValue> ParseKeyValues(std::string_view text, KeyValuesError* error) {
  Reader reader(text);
  KeyValue root;
  root.block = true;
  if (ReadBlock(reader, root, 0, true)) return root;
  // The line is where the reader stopped, not necessarily where the fault began.
  if (error) *error = {reader.line(), reader.problem()};
  return std::nullopt;
}

}  // namespace gavrix::steam
