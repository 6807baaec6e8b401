/*
 * Reads, writes and edits element trees made of TfsXMLItem nodes, alone or under a TfsXMLDocument.
 * The loading cases feed text or a stream and walk the result from Root through Child; the saving
 * cases compare the written text exactly or load it again. Attributes are checked in two forms, as
 * raw text and as typed values set one by one, which must read alike. Later cases cover items that
 * share storage: names held in a TfsXMLPool, texts taken over from another item, and child lists
 * given up while a tree is being read.
 */
#include "engine/frontend/xml_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/exceptions.h"

namespace qor {
namespace {

// A document without this declaration is refused, and saving writes exactly this text first, so
// one string serves both as input and in expected output.
std::string Header() { return "<?xml version=\"1.0\"?>"; }

// Names of the children, separated by blanks.
std::string ChildNames(const TfsXMLItem* item) {
  std::string names;
  for (int i = 0; i < item->ChildCount(); ++i) {
    // The blank goes before each name but the first, so nameless children still show: two of them
    // followed by "more" give "  more", and a nameless last child leaves a trailing blank.
    if (i) names += ' ';
    names += item->Child(i)->Name();
  }
  return names;
}

// Passes only if the load throws. A load that returns reaches ADD_FAILURE, and the exact class
// name also rules out a subclass of Exception, which the catch clause alone would let through.
void ExpectInvalid(const std::string& text) {
  TfsXMLDocument doc;
  try {
    doc.LoadFromText(text);
    ADD_FAILURE() << "loaded: " << text;
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "Invalid file format") << text;
  }
}

TEST(XMLLoad, SelfClosingRoot) {
  TfsXMLDocument doc;
  doc.LoadFromText(Header() + "<a x=\"1\"/>");
  EXPECT_EQ(doc.Root()->Name(), "a");
  EXPECT_EQ(doc.Root()->AttrText(), "x=\"1\"");
  EXPECT_EQ(doc.Root()->ChildCount(), 0);
}

TEST(XMLLoad, ChildrenKeepOrderAndContentIsDropped) {
  TfsXMLDocument doc;
  // One input mixes what may surround elements: a line break after the header, text between
  // children, a comment holding a tag and a double hyphen, and text after the root's end tag. None
  // of it may turn up as a child.
  doc.LoadFromText(Header() + "\r\n<a>\n  <b/> some text <c></c><!-- <x/> -- y --><d k=\"v\" /></a>trailing");
  const TfsXMLItem* a = doc.Root();
  EXPECT_EQ(a->Name(), "a");
  EXPECT_EQ(ChildNames(a), "b c d");
  EXPECT_EQ(a->Child(1)->ChildCount(), 0);
  // The blank before the closing slash belongs to the raw attribute text, but does not disturb the
  // lookup by name.
  EXPECT_EQ(a->Child(2)->AttrText(), "k=\"v\" ");
  EXPECT_EQ(a->Child(2)->Attribute("k"), "v");
  EXPECT_EQ(a->Child(0)->Parent(), a);
}

TEST(XMLLoad, NestedElements) {
  TfsXMLDocument doc;
  doc.LoadFromText(Header() + "<r><p><q t=\"1\"/><q t=\"2\"></q></p><s/></r>");
  const TfsXMLItem* r = doc.Root();
  // These are assertions rather than expectations because the lines below index into the child
  // lists just checked.
  ASSERT_EQ(ChildNames(r), "p s");
  ASSERT_EQ(ChildNames(r->Child(0)), "q q");
  EXPECT_EQ(r->Child(0)->Child(1)->Attribute("t"), "2");
}

TEST(XMLLoad, MalformedInputIsRefused) {
  for (const std::string& text : {
           std::string("<a/>"),                        // no header
           Header() + "<a><b></a>",                    // end tag of the wrong element
           Header() + "<a x=\"<\"/>",                  // < inside a tag
           Header() + "<a",                            // input ends inside a tag
           Header() + "<a><b/></b>",                   // stray end tag
           std::string(),                              // nothing at all
       }) {
    ExpectInvalid(text);
  }
}

TEST(XMLLoad, MissingEndTagsAtEndOfInputAreAccepted) {
  TfsXMLDocument doc;
  // Input that ends between tags closes whatever is still open, unlike "<a" in the malformed
  // cases, where it ends inside a tag.
  doc.LoadFromText(Header() + "<a><b>");
  EXPECT_EQ(doc.Root()->Name(), "a");
  EXPECT_EQ(ChildNames(doc.Root()), "b");
}

TEST(XMLLoad, EndTagsCompareWithoutCase) {
  TfsXMLDocument doc;
  // The end tags differ from the start tags in case, and one has a blank before its bracket. The
  // name kept is the one spelled in the start tag.
  doc.LoadFromText(Header() + "<Abc><x></X ></ABC>");
  EXPECT_EQ(ChildNames(doc.Root()), "x");
}

TEST(XMLLoad, LoadReplacesThePreviousContent) {
  TfsXMLDocument doc;
  doc.LoadFromText(Header() + "<a><b/><c/></a>");
  // The second load goes into the same document without clearing it first; b and c must not
  // survive next to y.
  doc.LoadFromText(Header() + "<z><y/></z>");
  EXPECT_EQ(doc.Root()->Name(), "z");
  EXPECT_EQ(ChildNames(doc.Root()), "y");
}

TEST(XMLLoad, StreamIsLeftAfterTheLastCharacterConsumed) {
  // Larger than one read buffer, so that bytes are buffered beyond the document's end.
  std::string text = Header() + "<a>";
  // The elements take 13 to 15 bytes each, for example 13 for number 0 and 15 for number 999,
  // which makes roughly 14,900 bytes in all.
  for (int i = 0; i < 1000; ++i) text += "<item n=\"" + std::to_string(i) + "\"/>";
  text += "</a>";
  // Taken before the tail is added, so it is the offset just behind the last bracket of the root's
  // end tag.
  const size_t end = text.size();
  text += "REST-OF-STREAM";
  std::istringstream stream(text);
  TfsXMLDocument doc;
  doc.Load(stream);
  EXPECT_EQ(doc.Root()->ChildCount(), 1000);
  EXPECT_EQ(doc.Root()->Child(999)->Attribute("n"), "999");
  // tellg gives -1 on a failed stream, so this also shows that the load left the stream usable for
  // the read that follows.
  EXPECT_EQ(static_cast<size_t>(stream.tellg()), end);
  std::string rest;
  stream >> rest;
  EXPECT_EQ(rest, "REST-OF-STREAM");
}

TEST(XMLLoad, DeepNestingNeedsNoDeepRecursion) {
  // One stack frame per level at this depth could exhaust the stack, so loading, saving, copying
  // and also the destruction of both trees at the end of the test must work without recursing by
  // level.
  const int depth = 200000;
  std::string text = Header();
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  TfsXMLDocument doc;
  doc.LoadFromText(text);
  int levels = 0;
  // The walk stops at the innermost element, which has no child, so it counts steps between
  // levels: 199,999 for 200,000 elements.
  for (const TfsXMLItem* item = doc.Root(); item->ChildCount() > 0; item = item->Child(0)) ++levels;
  EXPECT_EQ(levels, depth - 1);
  const std::string saved = doc.SaveToText();
  // Only the innermost element is childless. It is read as <e></e>, 7 characters, and written as
  // <e/>, 4 characters, hence the difference of 3.
  EXPECT_EQ(saved.size(), text.size() - 3);
  TfsXMLItem copy;
  copy.CopyFrom(doc.Root());
  EXPECT_EQ(copy.ChildCount(), 1);
}

TEST(XMLAttribute, LookupRules) {
  // A missing attribute and an unquoted value both read as the empty string. A value without its
  // closing quote runs to the end of the text, and entities are decoded in the result.
  struct Case {
    const char* attrText;
    const char* name;
    const char* value;
  } cases[] = {
      {"text=\"x\"", "TEXT", "x"},
      {"addtext=\"y\"", "text", ""},
      {"add=\"op\" addtext=\"&#62;=\"", "addtext", ">="},
      {"add=\"op\" addtext=\"&#62;=\"", "add", "op"},
      {"text=x", "text", ""},  // the value must be quoted
      {"a=\"1\"  b=\"&quot;q&#34;\"", "b", "\"q\""},
      {"text=\"unterminated", "text", "unterminated"},
      {"", "text", ""},
  };
  for (const Case& c : cases) {
    TfsXMLItem item;
    item.SetAttrText(c.attrText);
    EXPECT_EQ(item.Attribute(c.name), c.value) << c.attrText << " / " << c.name;
  }
}

// Positions read from a raw attribute text and from decoded attributes alike; what is no
// "line:column" counts as no position.
TEST(XMLAttribute, PositionsReadTyped) {
  // A column may be negative, as in 12:-2, while a number without a colon is no position. The case
  // with pos1 alone guards against taking it for pos.
  struct Case {
    const char* attrText;
    bool hasPos;
    TfsSourcePos pos;
    bool hasPos1;
    TfsSourcePos pos1;
  } cases[] = {
      {"pos=\"3:4\" pos1=\"3:9\"", true, {3, 4}, true, {3, 9}},
      {"text=\"a\" pos=\"12:-2\"", true, {12, -2}, false, {}},
      {"pos1=\"1:1\"", false, {}, true, {1, 1}},
      {"pos=\"\"", false, {}, false, {}},
      {"pos=\"abc\" pos1=\"2\"", false, {}, false, {}},
      {"", false, {}, false, {}},
  };
  for (const Case& c : cases) {
    TfsXMLItem raw;
    raw.SetAttrText(c.attrText);
    TfsXMLItem decoded;
    // Only positions the case expects are set, so the decoded item must give the same answers as
    // the raw text, including "none" where the raw value is malformed.
    if (c.hasPos) decoded.SetPos(c.pos);
    if (c.hasPos1) decoded.SetPos1(c.pos1);
    // No case uses 7:7, so a getter that writes to its argument although it returns false is
    // noticed.
    const TfsSourcePos untouched{7, 7};
    for (const TfsXMLItem* item : {&raw, &decoded}) {
      TfsSourcePos pos = untouched, pos1 = untouched;
      EXPECT_EQ(item->GetPos(pos), c.hasPos) << c.attrText;
      EXPECT_EQ(pos, c.hasPos ? c.pos : untouched) << c.attrText;
      EXPECT_EQ(item->GetPos1(pos1), c.hasPos1) << c.attrText;
      EXPECT_EQ(pos1, c.hasPos1 ? c.pos1 : untouched) << c.attrText;
    }
  }
}

TEST(XMLText, EncodeAndDecode) {
  // Angle brackets, double quotes and line ends become decimal references. An ampersand is
  // replaced only where it could be read as the start of a reference, before # or quot; here, so
  // "c&d" and "&&" stay as they are.
  struct Case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a<b\"c&d", "a&#60;b&#34;c&d"},
      {"x>\r\n", "x&#62;&#13;&#10;"},
      {"Tom &#38; Jerry", "Tom &#38;#38; Jerry"},
      {"&quot;", "&#38;quot;"},
      {"R&#D;", "R&#38;#D;"},
      {"&&", "&&"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeXMLText(c.text), c.encoded) << c.text;
    // The round trip is why ampersands need that care: if "&quot;" were written unchanged, it
    // would come back as a bare quote.
    EXPECT_EQ(DecodeXMLText(EncodeXMLText(c.text)), c.text) << c.text;
  }
}

TEST(XMLText, DecodeRules) {
  // Character numbers wrap at 256: 321 - 256 = 65, which is "A". Only numeric references and
  // &quot; are replaced in these cases; &amp; and a reference without its semicolon stay as they
  // stand.
  struct Case {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&#65;&#66;", "AB"},
      {"&#321;", "A"},  // modulo 256
      {"&quot;x&quot;", "\"x\""},
      {"&#65", "&#65"},  // no ';' up to the end
      {"a&#6", "a&#6"},
      {"&amp;", "&amp;"},
      {"&", "&"},
      {"x&#59;", "x;"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeXMLText(c.text), c.decoded) << c.text;
  // A complete reference whose number is not a number raises instead of being kept as text.
  // Encoding "R&#D;" must therefore replace the ampersand, or decoding it would throw.
  EXPECT_THROW(DecodeXMLText("&#ab;"), EConvertError);
}

TEST(XMLSave, WritesOneLineWithoutIndentation) {
  TfsXMLDocument doc;
  doc.Root()->SetName("root");
  doc.Root()->NewChild()->SetName("a");
  TfsXMLItem* b = doc.Root()->NewChild();
  b->SetName("b");
  b->SetAttrText("text=\"1\"");
  // Elements without children are written in the short form, and the attribute text follows the
  // name after one blank.
  EXPECT_EQ(doc.SaveToText(), Header() + "<root><a/><b text=\"1\"/></root>");
  std::ostringstream stream;
  doc.Save(stream);
  EXPECT_EQ(stream.str(), doc.SaveToText());
}

TEST(XMLSave, AutoIndentWritesLines) {
  TfsXMLDocument doc;
  doc.AutoIndent = true;
  doc.Root()->SetName("r");
  doc.Root()->NewChild()->SetName("p");
  doc.Root()->Child(0)->NewChild()->SetName("q");
  // With AutoIndent the root starts on a line of its own, each level adds two blanks, and lines
  // end in CR LF, the last one included.
  EXPECT_EQ(doc.SaveToText(), Header() + "\r\n<r>\r\n  <p>\r\n    <q/>\r\n  </p>\r\n</r>\r\n");
}

TEST(XMLSave, RoundTripKeepsAttributesRaw) {
  const std::string text = Header() + "<a k=\"&#60;x&#62;\"><b/><c t=\"1\"><d/></c></a>";
  TfsXMLDocument doc;
  doc.LoadFromText(text);
  // The references in k come back character for character, so the attribute text is not decoded
  // and encoded again on its way through.
  EXPECT_EQ(doc.SaveToText(), text);
  // A stream larger than the write buffer is flushed in pieces.
  TfsXMLItem* root = doc.Root();
  // These elements add about 21,000 bytes, from 8 for item0 to 11 for item1999.
  for (int i = 0; i < 2000; ++i) root->NewChild()->SetName("item" + std::to_string(i));
  std::ostringstream stream;
  doc.Save(stream);
  EXPECT_EQ(stream.str(), doc.SaveToText());
}

TEST(XMLSave, AttributeTextsEndingInBlanksReadBackUnchanged) {
  // <a x/> with a line end before > has children; written as it was read, a reader would
  // take it for an empty element.
  for (const std::string& text : {Header() + "<r><a x=\"1\" /\n ><b/></a></r>",
                                  Header() + "<r><a x  ><b/></a><c y /></r>"}) {
    TfsXMLDocument doc;
    doc.LoadFromText(text);
    // Confirms the reading of the input first: a slash separated from the bracket does not close
    // the element, so b is its child.
    ASSERT_EQ(doc.Root()->Child(0)->ChildCount(), 1) << text;
    const std::string saved = doc.SaveToText();
    TfsXMLDocument again;
    again.LoadFromText(saved);
    // The saved text is not compared with the input. What must hold is that saving, loading and
    // saving again changes nothing more.
    EXPECT_EQ(again.SaveToText(), saved) << text;
    EXPECT_EQ(again.Root()->Child(0)->AttrText(), doc.Root()->Child(0)->AttrText()) << text;
    EXPECT_EQ(again.Root()->Child(0)->ChildCount(), 1) << text;
  }
}

TEST(XMLItem, TreeOperations) {
  TfsXMLItem root;
  TfsXMLItem* a = root.NewChild();
  a->SetName("a");
  EXPECT_EQ(root.IndexOfChild("A"), 0);
  EXPECT_EQ(root.IndexOfChild("b"), -1);
  // ChildByName adds a child of that name when there is none, whereas IndexOfChild only looks and
  // gives -1. The count thus goes from 1 to 2 here and stays there on the next call, which finds b
  // despite the other case.
  TfsXMLItem* b = root.ChildByName("b");
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(b->Name(), "b");
  EXPECT_EQ(root.ChildByName("B"), b);
  EXPECT_EQ(root.ChildCount(), 2);

  auto c = std::make_unique<TfsXMLItem>();
  c->SetName("c");
  // The list takes ownership from the unique_ptr; index 0 puts c ahead of the existing children.
  root.InsertChild(0, std::move(c));
  EXPECT_EQ(ChildNames(&root), "c a b");

  TfsXMLItem other;
  other.AttachChild(a);  // moves a from root to other
  EXPECT_EQ(ChildNames(&root), "c b");
  EXPECT_EQ(ChildNames(&other), "a");
  // The item itself moves, so the pointer a stays valid and only its parent changes.
  EXPECT_EQ(a->Parent(), &other);

  EXPECT_EQ(b->Detach(), b);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(ChildNames(&root), "c");
  root.ClearChildren();
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST(XMLItem, CopyFromCopiesTheWholeSubtree) {
  TfsXMLDocument doc;
  doc.LoadFromText(Header() + "<types><int type=\"integer\"/><s><t/></s></types>");
  TfsXMLItem copy;
  // A child from before the copy, which CopyFrom has to drop rather than add to.
  copy.NewChild()->SetName("old");
  copy.CopyFrom(doc.Root());
  EXPECT_EQ(copy.Name(), "types");
  EXPECT_EQ(ChildNames(&copy), "int s");
  EXPECT_EQ(copy.Child(0)->Attribute("type"), "integer");
  EXPECT_EQ(ChildNames(copy.Child(1)), "t");
  // Parent links must lead within the copy, not back into the source tree.
  EXPECT_EQ(copy.Child(1)->Child(0)->Parent(), copy.Child(1));
  // A null source empties the child list but leaves the name as it was.
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.ChildCount(), 0);
  EXPECT_EQ(copy.Name(), "types");
}

// Children made side by side stay where they are when the list is edited afterwards.
TEST(XMLItem, ChildrenMadeAtOnceCanBeEdited) {
  TfsXMLItem root;
  root.MakeChildren(3);
  ASSERT_EQ(root.ChildCount(), 3);
  // Keeps the addresses so that the edits below can be checked for leaving the items in place.
  TfsXMLItem* made[3];
  for (int i = 0; i < 3; ++i) {
    made[i] = root.Child(i);
    made[i]->SetName(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(made[i]->Parent(), &root);
  }
  // A grandchild, to show that a subtree stays with its parent through the insertion and the copy.
  made[1]->MakeChildren(1);
  made[1]->Child(0)->SetName("x");

  auto d = std::make_unique<TfsXMLItem>();
  d->SetName("d");
  root.InsertChild(1, std::move(d));
  EXPECT_EQ(ChildNames(&root), "a d b c");
  // Inserting at 1 moves b from index 1 to 2, yet it is still the same object at the same address.
  EXPECT_EQ(root.Child(2), made[1]);
  EXPECT_EQ(ChildNames(made[1]), "x");

  TfsXMLItem other;
  other.AttachChild(made[2]);
  EXPECT_EQ(ChildNames(&root), "a d b");
  EXPECT_EQ(made[2]->Parent(), &other);
  root.NewChild()->SetName("e");
  EXPECT_EQ(ChildNames(&root), "a d b e");
  // This removes the first item of the block made at once, after its last one has gone to another
  // parent.
  EXPECT_EQ(made[0]->Detach(), made[0]);
  EXPECT_EQ(ChildNames(&root), "d b e");

  TfsXMLItem copy;
  copy.CopyFrom(&root);
  EXPECT_EQ(ChildNames(&copy), "d b e");
  EXPECT_EQ(ChildNames(copy.Child(1)), "x");
}

// Text (or unit) and pos1 share storage; each setter order keeps both, also in a copy.
TEST(XMLItem, DecodedAttributesInAnyOrder) {
  const TfsSourcePos pos{2, 3}, pos1{2, 9};
  // The fill functions are plain function pointers, so the lambdas cannot capture and receive both
  // positions as arguments. AttrText is expected in a fixed order, text, pos, pos1, unit, whatever
  // order the setters ran in.
  struct Case {
    const char* name;
    void (*fill)(TfsXMLItem&, const TfsSourcePos&, const TfsSourcePos&);
    const char* attrText;
  } cases[] = {
      {"text then pos1",
       [](TfsXMLItem& i, const TfsSourcePos& p, const TfsSourcePos& p1) {
         i.SetText("a\"b");
         i.SetPos(p);
         i.SetPos1(p1);
       },
       "text=\"a&#34;b\" pos=\"2:3\" pos1=\"2:9\""},
      {"pos1 then text",
       [](TfsXMLItem& i, const TfsSourcePos& p, const TfsSourcePos& p1) {
         i.SetPos1(p1);
         i.SetPos(p);
         // An empty text that was set is still written as text="", unlike one that was never set.
         i.SetText("");
       },
       "text=\"\" pos=\"2:3\" pos1=\"2:9\""},
      {"text replaced after pos1",
       [](TfsXMLItem& i, const TfsSourcePos&, const TfsSourcePos& p1) {
         i.SetText("old");
         // An interim pos1 that must be gone at the end, with the text replaced between the two
         // settings.
         i.SetPos1({1, 1});
         i.SetText("new");
         i.SetPos1(p1);
       },
       "text=\"new\" pos1=\"2:9\""},
      {"unit and pos1",
       [](TfsXMLItem& i, const TfsSourcePos&, const TfsSourcePos& p1) {
         i.SetPos1(p1);
         i.SetUnit("u");
       },
       "pos1=\"2:9\" unit=\"u\""},
      {"pos1 alone",
       [](TfsXMLItem& i, const TfsSourcePos& p, const TfsSourcePos& p1) {
         i.SetPos(p);
         i.SetPos1(p1);
       },
       "pos=\"2:3\" pos1=\"2:9\""},
  };
  // The same with children made before or after the attributes, and after those are gone.
  enum class Children { None, Before, After, Cleared };
  for (const Children children :
       {Children::None, Children::Before, Children::After, Children::Cleared}) {
    for (const Case& c : cases) {
      // Printed with a failure to tell which Children variant was running.
      const int shape = static_cast<int>(children);
      TfsXMLItem root;
      TfsXMLItem* item = root.NewChild();
      item->SetName("e");
      if (children == Children::Before) item->MakeChildren(2);
      c.fill(*item, pos, pos1);
      // The Cleared variant makes its children here as well and removes them further down, once
      // they have been used.
      if (children == Children::After || children == Children::Cleared) item->MakeChildren(2);
      if (children != Children::None) {
        item->Child(1)->SetText("kid");
        item->NewChild()->SetName("more");
        EXPECT_EQ(ChildNames(item), "  more") << c.name << " " << shape;
        EXPECT_EQ(item->Child(1)->Text(), "kid") << c.name << " " << shape;
      }
      // Dropping the children must leave the item's own attributes readable.
      if (children == Children::Cleared) item->ClearChildren();
      EXPECT_EQ(item->AttrText(), c.attrText) << c.name << " " << shape;
      TfsXMLItem copy;
      copy.CopyFrom(&root);
      EXPECT_EQ(copy.Child(0)->AttrText(), c.attrText) << c.name << " " << shape;
      // All the fill functions end with pos1 at 2:9, so one expected value fits each case.
      EXPECT_EQ(copy.Child(0)->Pos1Text(), "2:9") << c.name << " " << shape;
      EXPECT_EQ(ChildNames(copy.Child(0)), ChildNames(item)) << c.name << " " << shape;
    }
  }
}

TEST(XMLItem, TextTakenOverStaysItsOwn) {
  TfsXMLItem root;
  root.MakeChildren(2);
  TfsXMLItem* a = root.Child(0);
  TfsXMLItem* b = root.Child(1);
  a->SetText("shared");
  b->SetTextOf(*a);
  EXPECT_EQ(b->Text(), "shared");
  EXPECT_EQ(b->TextView(), "shared");
  // A new text for b must replace only what b refers to, not the characters it took over from a.
  b->SetText("changed");
  EXPECT_EQ(a->Text(), "shared");
  EXPECT_EQ(b->Text(), "changed");
  TfsXMLItem elsewhere;
  elsewhere.SetTextOf(*a);  // another pool: a copy
  EXPECT_EQ(elsewhere.Text(), "shared");
  // Adding pos1 after the text was taken over changes how a stores it, so the text is checked
  // again in both trees.
  a->SetPos1({1, 2});
  EXPECT_EQ(elsewhere.Text(), "shared");
  EXPECT_EQ(a->AttrText(), "text=\"shared\" pos1=\"1:2\"");
}

// Trees that share a pool's names: indexes valid in all of them, the shared names unchanged
// when one tree adds a name of its own, and names kept alive by the trees alone.
TEST(XMLItem, SharedNames) {
  auto names = std::make_shared<TfsXMLPool>();
  const uint32_t program = names->InternName("program");
  const uint32_t expr = names->InternName("expr");
  const uint32_t custom = names->InternName("custom");
  // Taken while the pool holds just the three names, so that count + 5 below lies past the end.
  const uint32_t count = names->NameCount();
  TfsXMLItem a;
  TfsXMLItem b;
  a.ShareNames(names);
  b.ShareNames(names);
  // Gives up the test's own reference; from here on only the two trees keep the names alive.
  names.reset();
  a.SetNameIndex(program);
  a.MakeChildren(3);
  a.Child(0)->SetNameIndex(expr);
  a.Child(1)->SetNameIndex(custom);
  a.Child(2)->SetNameIndex(count + 5);  // outside the names: the empty name
  EXPECT_EQ(a.Name(), "program");
  EXPECT_EQ(a.Kind(), IlKind::Program);
  EXPECT_EQ(ChildNames(&a), "expr custom ");
  EXPECT_EQ(a.Child(0)->Kind(), IlKind::Expr);
  // "custom" is a valid name without a kind of its own, so it reports Other.
  EXPECT_EQ(a.Child(1)->Kind(), IlKind::Other);

  b.SetName("expr");  // found among the shared names
  b.MakeChildren(2);
  b.Child(0)->SetNameOf(*a.Child(1));
  b.Child(1)->SetName("Ident");  // a name of its own: b's names become a copy
  EXPECT_EQ(b.Name(), "expr");
  EXPECT_EQ(b.Kind(), IlKind::Expr);
  // The first child got its name before b's names became a copy, and its index must still mean the
  // same afterwards.
  EXPECT_EQ(ChildNames(&b), "custom Ident");
  EXPECT_EQ(b.Child(1)->Kind(), IlKind::Ident);
  // Taking a name from a tree whose names now differ: "Ident" is not among the shared ones, so a's
  // earlier children are checked again as well.
  a.Child(2)->SetNameOf(*b.Child(1));
  EXPECT_EQ(a.Child(2)->Name(), "Ident");
  EXPECT_EQ(ChildNames(&a), "expr custom Ident");
  EXPECT_EQ(a.Child(0)->Name(), "expr");

  TfsXMLItem copy;
  copy.CopyFrom(&b);
  EXPECT_EQ(copy.Name(), "expr");
  EXPECT_EQ(ChildNames(&copy), "custom Ident");

  TfsXMLItem named;  // names of its own already: keeps them
  named.SetName("first");
  auto other = std::make_shared<TfsXMLPool>();
  other->InternName("second");
  named.ShareNames(other);
  EXPECT_EQ(named.Name(), "first");
}

// A tree made as the matcher makes one (a block of children per element, texts taken over
// from earlier elements), large enough for many chunks: the children a reader is done with
// go, and everything else reads as before, the texts shared with them too.
TEST(XMLItem, TreeFreedAsRead) {
  // With two children and twelve leaves per statement this gives 400 * 15 = 6,000 items below the
  // root.
  static constexpr int kStatements = 400;
  static constexpr int kLeaves = 12;
  auto build = [](TfsXMLItem& root, bool freeAsRead) {
    // Has to come before anything is added, since a tree that already has children ignores it, as
    // the end of this test shows.
    if (freeAsRead) root.FreeAsRead();
    root.SetName("program");
    root.MakeChildren(kStatements);
    const TfsXMLItem* first = nullptr;
    for (int i = 0; i < kStatements; ++i) {
      TfsXMLItem* statement = root.Child(i);
      statement->SetName("stmt");
      statement->SetPos({i + 1, 1});
      statement->SetPos1({i + 1, 5});
      statement->MakeChildren(2);
      TfsXMLItem* expr = statement->Child(0);
      expr->SetName("expr");
      expr->SetPos1({i + 1, 9});
      expr->MakeChildren(kLeaves);
      for (int k = 0; k < kLeaves; ++k) {
        TfsXMLItem* leaf = expr->Child(k);
        leaf->SetName("node");
        // One leaf owns the text and the other 4,799 take it over. That leaf sits in statement 0,
        // whose children are among the first to go, so the text must outlive its owner.
        if (first)
          leaf->SetTextOf(*first);
        else
          leaf->SetText("shared");
        first = first ? first : leaf;
      }
      statement->Child(1)->SetName("tail");
      statement->Child(1)->SetText("t" + std::to_string(i));
    }
  };
  auto expectIntact = [](const TfsXMLItem& statement, int i) {
    // The assertions leave only this lambda; the caller goes on with the next statement.
    ASSERT_EQ(ChildNames(&statement), "expr tail") << i;
    EXPECT_EQ(statement.Child(0)->Pos1Text(), std::to_string(i + 1) + ":9") << i;
    ASSERT_EQ(statement.Child(0)->ChildCount(), kLeaves) << i;
    EXPECT_EQ(statement.Child(0)->Child(kLeaves - 1)->Text(), "shared") << i;
    EXPECT_EQ(statement.Child(1)->Text(), "t" + std::to_string(i)) << i;
  };
  // Without FreeAsRead, DoneWithChildren must have no visible effect, so the same steps run in
  // both modes.
  for (const bool freeAsRead : {false, true}) {
    TfsXMLItem root;
    build(root, freeAsRead);
    // Index 399 is odd, so the loop over even statements does not reach it and it is given up
    // separately.
    TfsXMLItem* edited = root.Child(kStatements - 1);
    edited->InsertNewChild(0)->SetName("added");  // an edited list stays
    for (int i = 0; i < kStatements; i += 2) root.Child(i)->DoneWithChildren();
    edited->DoneWithChildren();
    for (int i = 0; i < kStatements - 1; ++i) {
      const TfsXMLItem* statement = root.Child(i);
      // The statement's own attributes must remain even when its children are gone.
      EXPECT_EQ(statement->AttrText(),
                "pos=\"" + std::to_string(i + 1) + ":1\" pos1=\"" + std::to_string(i + 1) + ":5\"")
          << i;
      if (freeAsRead && i % 2 == 0)
        EXPECT_EQ(statement->ChildCount(), 0) << i;
      else
        expectIntact(*statement, i);
    }
    EXPECT_EQ(ChildNames(edited), "added expr tail");
    // This includes the edited statement a second time, so repeating the call has to be harmless.
    for (int i = 1; i < kStatements; i += 2) root.Child(i)->DoneWithChildren();
    root.DoneWithChildren();
    EXPECT_EQ(root.ChildCount(), freeAsRead ? 0 : kStatements);
  }

  // Only a tree still empty starts freeing as read.
  TfsXMLItem late;
  late.MakeChildren(1);
  late.Child(0)->MakeChildren(1);
  late.FreeAsRead();
  // The call came too late to switch the mode, so the child stays.
  late.Child(0)->DoneWithChildren();
  EXPECT_EQ(late.Child(0)->ChildCount(), 1);
}

// An attribute of a raw attribute text: by its whole name, without regard to case, the first
// one that begins the text or follows a blank.
TEST(XMLRawAttribute, FindsTheNamedValue) {
  struct Case {
    const char* attributes;
    const char* name;
    const char* value;
  };
  // Names must match whole, so addtext, textx and tex do not count as text, and the first of two
  // equal names wins. A blank before the equals sign prevents a match. The last case shows that
  // case folding also covers bytes above 127, with E9 equal to C9.
  const Case cases[] = {
      {"text=\"a\" node=\"b\"", "text", "a"},
      {"text=\"a\" node=\"b\"", "node", "b"},
      {"TEXT=\"a\"", "text", "a"},
      {"text=\"a\"", "TeXt", "a"},
      {"addtext=\"x\" text=\"y\"", "text", "y"},
      {"addtext=\"x\"", "text", ""},
      {"textx=\"x\" text=\"y\"", "text", "y"},
      {"text=\"1\" text=\"2\"", "text", "1"},
      {"text = \"a\"", "text", ""},
      {"text=a", "text", ""},
      {"text=\"open", "text", "open"},
      {"text=\"\"", "text", ""},
      {"text=\"&quot;&#65;\"", "text", "\"A"},
      {"a=\" text=\"", "text", ""},
      {"err=\"e\"  skip=\"1\"", "skip", "1"},
      {"", "text", ""},
      {"text=\"a\"", "tex", ""},
      {"\xe9t\xe9=\"v\"", "\xc9T\xc9", "v"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RawAttribute(c.attributes, c.name), c.value) << c.attributes << " / " << c.name;
}

}  // namespace
}  // namespace qor
