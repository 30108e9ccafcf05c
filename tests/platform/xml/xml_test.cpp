/*
 * Pins down the XML reader through parse_xml and the elements it returns: what is read from a good
 * document, how long elements stay usable, and which documents are refused. Refusals are expected
 * as XmlParseError, whether for bad syntax or for size.
 */
#include "platform/xml/xml.h"

#include <gtest/gtest.h>

namespace offroad {
namespace {

TEST(Xml, ReadsElementsAttributesChildrenAndText) {
  XmlElement root = parse_xml(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- settings -->
<AnyRoot version="2">
  <ADDIDs GO_UR="http://x/g.xml" Empty="" Amp="a&amp;b" />
  <Other>hello <![CDATA[<raw>]]> world</Other>
  <ADDIDs PakgeA="p/com.x.png"/>
</AnyRoot>)");
  EXPECT_EQ(root.name(), "AnyRoot");
  EXPECT_EQ(root.attribute("version"), "2");
  EXPECT_FALSE(root.attribute("missing").has_value());
  EXPECT_EQ(root.attribute_or("missing", "fallback"), "fallback");

  // Line breaks and indentation between the elements do not count as children.
  ASSERT_EQ(root.children().size(), 3u);
  auto records = root.children("ADDIDs");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].attribute("GO_UR"), "http://x/g.xml");
  EXPECT_EQ(records[0].attribute("Empty"), "");  // present but empty is not absent
  EXPECT_EQ(records[0].attribute("Amp"), "a&b");
  EXPECT_EQ(records[0].attributes().size(), 3u);
  EXPECT_EQ(records[1].attribute("PakgeA"), "p/com.x.png");
  // The CDATA part is taken literally and joined to the text on both sides, so its angle brackets
  // open no element.
  EXPECT_EQ(root.first_child("Other").text(), "hello <raw> world");
  EXPECT_TRUE(root.first_child("Nope").empty());
  EXPECT_TRUE(XmlElement().children().empty());
}

TEST(Xml, ElementsOutliveTheParseCall) {
  XmlElement record;
  {
    XmlElement root = parse_xml("<r><ADDIDs a=\"1\"/></r>");
    // The root goes out of scope at the brace below, so the copied element must keep the parsed
    // data alive by itself.
    record = root.children().front();
  }
  EXPECT_EQ(record.attribute("a"), "1");
}

TEST(Xml, RefusesBadDocuments) {
  for (std::string_view bad : {"", "   ", "not xml", "<r>", "<r></s>", "<r a=\"1\" a=\"2\"/>",
                               "<a/><b/>", "<r/>trailing", "<r><ADDIDs x=1/></r>", "<!-- only -->",
                               "<r><a b=\"1\"><c d=\"\" d=\"\"/></a></r>"}) {
    EXPECT_THROW(parse_xml(bad), XmlParseError) << testing::PrintToString(std::string(bad));
  }
}

TEST(Xml, CapsTheDocumentSize) {
  std::string big = "<r>" + std::string(2000, 'x') + "</r>";
  EXPECT_THROW(parse_xml(big, XmlLimits{1000}), XmlParseError);
  // The text is 3 + 2000 + 4 = 2007 bytes, and a limit of exactly that size still passes.
  EXPECT_NO_THROW(parse_xml(big, XmlLimits{big.size()}));
}

TEST(Xml, DeepNestingDoesNotExhaustTheStack) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  // Neither parsing nor destroying the 100000 nested elements may use a stack frame per level.
  XmlElement root = parse_xml(deep);
  EXPECT_EQ(root.children().size(), 1u);
}

}  // namespace
}  // namespace offroad
