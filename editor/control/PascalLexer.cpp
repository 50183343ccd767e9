/*
 * Styles Object Pascal text for Scintilla, one span of whole lines at a time, starting from the
 * state the line before the span ended in. That state is one of the State values, with kAsmFlag
 * or-ed in while an asm block is open, and it is stored as each line's Scintilla line state.
 * styleText walks the span's bytes and picks the next token according to the current state. It
 * hands each token to LexerRuns through the run lambda, which records the state for every line end
 * the token covers. Brace and (* comments and directives may span lines. The word "asm" opens an
 * asm block and the next "end" closes it.
 */
#include "editor/control/PascalLexer.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <string_view>

#include "editor/control/LexerRuns.h"

namespace orvane {

namespace {

// What the lexer is inside of where a line ends; kept as the line's state.
enum State : int {
  InCode = 0,
  InBraceComment,
  InParenComment,
  InBraceDirective,
  InParenDirective,
};
// Set beside the state while the text is inside an asm block.
constexpr int kAsmFlag = 0x100;

// The x86 instructions, prefixes and registers an asm block of Object Pascal code uses most.
constexpr const char* kAsmWords =
    "aaa aad aam aas adc add and bound bsf bsr bswap bt btc btr bts call cbw cdq clc cld cli cmc cmp cmps "
    "cmpsb cmpsd cmpsw cmpxchg cpuid cwd cwde daa das dec div emms enter f2xm1 fabs fadd faddp fchs fclex fcom "
    "fcomp fcompp fcos fdiv fdivp fdivr fdivrp ffree fild fist fistp fld fld1 fldcw fldz fmul fmulp fninit "
    "fnstcw fnstsw fprem frndint fsin fsqrt fst fstcw fstp fstsw fsub fsubp fsubr fsubrp ftst fwait fxch "
    "hlt idiv imul in inc int into iret ja jae jb jbe jc jcxz je jecxz jg jge jl jle jmp jna jnae jnb jnbe "
    "jnc jne jng jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf lds lea leave les lock lods lodsb "
    "lodsd lodsw loop loope loopne loopnz loopz mov movd movq movs movsb movsd movsw movsx movzx mul neg nop "
    "not or out pop popa popad popf popfd push pusha pushad pushf pushfd rcl rcr rdtsc rep repe repne repnz "
    "repz ret rol ror sahf sal sar sbb scas scasb scasd scasw seta setae setb setbe setc sete setg setge "
    "setl setle setna setnc setne setnz setz shl shld shr shrd stc std sti stos stosb stosd stosw sub test "
    "wait xadd xchg xlat xor "
    "al ah ax eax bl bh bx ebx cl ch cx ecx dl dh dx edx si esi di edi bp ebp sp esp cs ds es fs gs ss "
    "rax rbx rcx rdx rsi rdi rbp rsp r8 r9 r10 r11 r12 r13 r14 r15 st mm0 mm1 mm2 mm3 mm4 mm5 mm6 mm7 "
    "xmm0 xmm1 xmm2 xmm3 xmm4 xmm5 xmm6 xmm7 byte word dword qword ptr offset";

// Splits on blanks, skips the empty pieces that doubled blanks leave, and lowercases each word, so
// callers must look up lowercased words.
QSet<QByteArray> wordSet(const QByteArray& words) {
  QSet<QByteArray> set;
  for (const QByteArray& word : words.split(' '))
    if (!word.isEmpty()) set.insert(word.toLower());
  return set;
}

bool isWordStart(char c) { return isAsciiLetter(c) || c == '_'; }
bool isWordChar(char c) { return isWordStart(c) || isAsciiDigit(c); }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One past the end of the number that starts at `i`: 42, 3.14, 1e-3, $FF, #13.
int numberEnd(const char* text, int length, int i) {
  // '$' starts hex. '#' starts a character code, decimal or, after a further '$', hex: "#$0D"
  // stops after the D and "#13" after the 3.
  if (text[i] == '$' || text[i] == '#') {
    int stop = i + 1;
    if (text[i] == '#' && stop < length && text[stop] == '$') ++stop;
    while (stop < length && isHexDigit(text[stop])) ++stop;
    return stop;
  }
  int stop = i;
  while (stop < length && isAsciiDigit(text[stop])) ++stop;
  // A fraction only where a digit follows the dot, so "1..9" stays a range.
  if (stop + 1 < length && text[stop] == '.' && isAsciiDigit(text[stop + 1])) {
    ++stop;
    while (stop < length && isAsciiDigit(text[stop])) ++stop;
  }
  // An exponent is taken only when a digit follows the e and optional sign. "1e-3" ends at 4,
  // while "1ex" ends at 1, and "ex" is then lexed as a word.
  if (stop < length && (text[stop] == 'e' || text[stop] == 'E')) {
    int exponent = stop + 1;
    if (exponent < length && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < length && isAsciiDigit(text[exponent])) {
      stop = exponent;
      while (stop < length && isAsciiDigit(text[stop])) ++stop;
    }
  }
  return stop;
}

// A lone '$' or '#' is not a number, but "#$" counts even with no hex digit after it.
bool startsNumber(const char* text, int length, int i) {
  const char c = text[i];
  if (isAsciiDigit(c)) return true;
  return (c == '$' || c == '#') && i + 1 < length && (isHexDigit(text[i + 1]) || text[i + 1] == '$');
}

}  // namespace

// The keyword list comes from a temporary QsciLexerPascal, set 1, lowercased.
PascalLexer::PascalLexer(QObject* parent)
    : QsciLexerCustom(parent), m_keywords(wordSet(QsciLexerPascal().keywords(1))), m_asmKeywords(wordSet(kAsmWords)) {}

QString PascalLexer::description(int style) const {
  static const char* const names[StyleCount] = {"Default",   "Keyword",      "Assembler keyword", "Assembler",
                                                "String",    "Line comment", "Brace comment",     "(* comment",
                                                "Directive", "Number"};
  // An out-of-range style gets an empty name.
  return style >= 0 && style < StyleCount ? QString::fromLatin1(names[style]) : QString();
}

void PascalLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  // An empty or reversed range is not styled at all.
  if (!ed || end <= start) return;
  const LexerSpan span = lexerSpan(*ed, start, end, InCode);
  const char* text = span.text;
  const int length = span.length;
  if (!text) return;
  // LexerRuns starts styling at the span's start, and its destructor sends the last block when
  // styleText returns.
  LexerRuns out(*ed, span);

  // The asm flag and the state are kept apart while lexing. lineState puts the flag back, using
  // inAsm as it is at the time of each run.
  bool inAsm = span.stateBefore & kAsmFlag;
  int state = span.stateBefore & ~kAsmFlag;
  auto lineState = [&](int s) { return inAsm ? (s | kAsmFlag) : s; };
  // Every line end inside the run gets `during`: for example, a brace comment covering three lines
  // ends each of them in InBraceComment.
  auto run = [&](int& i, int stop, int style, int during) {
    out.add(text, i, stop - i, style, lineState(during));
    i = stop;
  };
  auto find = [&](int from, const char* what) {
    const size_t at = std::string_view(text + from, size_t(length - from)).find(what);
    return at == std::string_view::npos ? -1 : from + int(at);
  };
  // A comment or directive whose closing text is `close`: to its end, or to the end of the text.
  auto closeRun = [&](int& i, const char* close, int style, int during) {
    const int at = find(i, close);
    // An unclosed comment runs to the span's end, and state stays unchanged, so the next line
    // starts inside the comment.
    if (at < 0) return run(i, length, style, during);
    run(i, at + int(std::string_view(close).size()), style, during);
    // Only the comment state resets; inAsm is untouched, so a comment inside an asm block keeps
    // the block open.
    state = InCode;
  };
  int i = 0;
  while (i < length) {
    switch (state) {
      case InBraceComment:
        closeRun(i, "}", BraceComment, InBraceComment);
        break;
      case InBraceDirective:
        closeRun(i, "}", Directive, InBraceDirective);
        break;
      case InParenComment:
        closeRun(i, "*)", ParenComment, InParenComment);
        break;
      case InParenDirective:
        closeRun(i, "*)", Directive, InParenDirective);
        break;
      default: {
        const char c = text[i];
        const int codeStyle = inAsm ? AsmBlock : Default;
        if (c == '{') {
          // "{$" opens a directive, and any other '{' opens a comment. The opening run already
          // records the new state in case a line end follows at once.
          state = i + 1 < length && text[i + 1] == '$' ? InBraceDirective : InBraceComment;
          run(i, i + 1, state == InBraceDirective ? Directive : BraceComment, state);
        } else if (c == '(' && i + 1 < length && text[i + 1] == '*') {
          state = i + 2 < length && text[i + 2] == '$' ? InParenDirective : InParenComment;
          run(i, i + 2, state == InParenDirective ? Directive : ParenComment, state);
        } else if (c == '/' && i + 1 < length && text[i + 1] == '/') {
          // Stops before the CR or LF; the line end is then styled by the punctuation branch in
          // InCode.
          int stop = i;
          while (stop < length && text[stop] != '\r' && text[stop] != '\n') ++stop;
          run(i, stop, LineComment, InCode);
        } else if (c == '\'') {
          // A string ends at its closing quote ('' inside it is a quote) or at the line end.
          int stop = i + 1;
          while (stop < length && text[stop] != '\r' && text[stop] != '\n') {
            // A quote followed by another quote is an escaped quote and is skipped two bytes at
            // once. In 'it''s', the doubled quote is stepped over and the string ends after the
            // final quote.
            if (text[stop] == '\'' && !(stop + 1 < length && text[stop + 1] == '\'')) {
              ++stop;
              break;
            }
            stop += text[stop] == '\'' ? 2 : 1;
          }
          // Inside an asm block, strings take the block's style.
          run(i, stop, inAsm ? AsmBlock : String, InCode);
        } else if (isWordStart(c)) {
          int stop = i;
          while (stop < length && isWordChar(text[stop])) ++stop;
          const QByteArray word = QByteArray(text + i, stop - i).toLower();
          // "end" in any case closes the asm block; it is styled Keyword, and its run and
          // everything after it are recorded without the flag.
          if (inAsm && word == "end") {
            inAsm = false;
            run(i, stop, Keyword, InCode);
          } else if (inAsm) {
            run(i, stop, isAsmKeyword(word) ? AsmKeyword : AsmBlock, InCode);
          } else {
            const bool keyword = isKeyword(word);
            run(i, stop, keyword ? Keyword : Default, InCode);
            // The asm run itself is recorded without the flag; only the runs after it carry it.
            if (word == "asm") inAsm = true;
          }
        } else if (startsNumber(text, length, i)) {
          run(i, numberEnd(text, length, i), inAsm ? AsmBlock : Number, InCode);
        } else {
          // Gathers bytes that cannot start a word or a number, line ends included, but stops at
          // each character in "{('/$#" so the next loop can check it for a comment or number.
          int stop = i + 1;
          while (stop < length && !isWordStart(text[stop]) && !isAsciiDigit(text[stop]) &&
                 std::string_view("{('/$#").find(text[stop]) == std::string_view::npos)
            ++stop;
          run(i, stop, codeStyle, InCode);
        }
        break;
      }
    }
  }
}

}  // namespace orvane
