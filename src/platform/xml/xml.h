#pragma once
// The XML area: a small read-only element tree over pugixml. Enough for configuration
// documents: element names, attributes, child elements and text. The tree keeps its
// document alive, so an element can be held after the parse call returns.
//
//   XmlElement root = parse_xml(text);          // throws XmlParseError
//   for (const XmlElement& record : root.children("ADDIDs"))
//     std::string url = record.attribute_or("GO_UR", "");
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace offroad {

struct XmlLimits {
  // Documents larger than this are refused before parsing (configuration documents are a
  // few kilobytes; the cap keeps a damaged or hostile download from eating memory).
  std::size_t max_bytes = 1024 * 1024;
};

class XmlParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

class XmlElement {
 public:
  XmlElement() = default;  // the empty element: no name, no attributes, no children

  bool empty() const { return node_ == nullptr; }
  explicit operator bool() const { return !empty(); }

  std::string_view name() const;
  // The attribute's value, or nothing when the element has no such attribute.
  std::optional<std::string_view> attribute(std::string_view name) const;
  std::string attribute_or(std::string_view name, std::string_view fallback) const;
  bool has_attribute(std::string_view name) const { return attribute(name).has_value(); }
  std::vector<XmlAttribute> attributes() const;

  // Child elements in document order (text, comments and the like are skipped); the
  // second form keeps only children with that name.
  std::vector<XmlElement> children() const;
  std::vector<XmlElement> children(std::string_view name) const;
  XmlElement first_child(std::string_view name) const;

  // The element's own text (its character data and CDATA, concatenated).
  std::string text() const;

 private:
  friend XmlElement parse_xml(std::string_view, const XmlLimits&);
  XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
      : document_(std::move(document)), node_(node) {}

  std::shared_ptr<const pugi::xml_document> document_;
  pugi::xml_node_struct* node_ = nullptr;
};

// Parses a whole document and returns its root element. Throws XmlParseError for a
// document over the size limit, malformed XML, no root element or more than one.
XmlElement parse_xml(std::string_view text, const XmlLimits& limits = {});

}  // namespace offroad
