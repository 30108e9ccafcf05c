/*
 * Parses XML text with pugixml and offers the result as read-only elements. parse_xml checks size,
 * syntax, the single root and repeated attributes before it returns anything, so a caller gets
 * either a fully checked tree or an XmlParseError. Each non-empty element holds a raw node pointer
 * plus a share of the document that owns the node. Names and attribute values come back as views
 * into that document, so they last only while some element still shares it.
 */
#include "platform/xml/xml.h"

#include <algorithm>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace offroad {
namespace {

// A pugi node is a non-owning handle, so rebuilding it from the stored pointer is cheap and leaves
// the lifetime to document_.
pugi::xml_node node_of(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

bool same(const char* a, std::string_view b) { return std::string_view(a) == b; }

// XML forbids an attribute twice on one element; pugixml keeps both, so check here.
bool has_duplicate_attribute(pugi::xml_node element) {
  std::vector<std::string_view> names;
  for (pugi::xml_attribute a : element.attributes()) names.emplace_back(a.name());
  if (names.size() < 2) return false;
  // Sorting puts equal names side by side, so one pass over neighbours finds a repeat: b, a, b
  // becomes a, b, b.
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// Walks every element without recursion (documents may nest deeply).
void check_attributes(pugi::xml_node root) {
  pugi::xml_node node = root;
  while (node) {
    if (node.type() == pugi::node_element && has_duplicate_attribute(node)) {
      throw XmlParseError(fmt::format("XML element <{}> repeats an attribute", node.name()));
    }
    // Goes down first, then to the next sibling, and climbs when there is none. For a root holding
    // a (with child x) and b, the order is root, a, x, b.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    // Stopping at the root keeps the walk off the root's own siblings, such as a trailing comment,
    // and ends it at once for a childless root.
    if (!node || node == root) break;
    node = node.next_sibling();
  }
}

}  // namespace

std::string_view XmlElement::name() const { return empty() ? std::string_view{} : node_of(node_).name(); }

std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
  if (empty()) return std::nullopt;
  for (pugi::xml_attribute a : node_of(node_).attributes()) {
    if (same(a.name(), name)) return std::string_view(a.value());
  }
  return std::nullopt;
}

std::string XmlElement::attribute_or(std::string_view name, std::string_view fallback) const {
  // Returns a copy, so unlike the view from attribute the result may outlive the document.
  return std::string(attribute(name).value_or(fallback));
}

std::vector<XmlAttribute> XmlElement::attributes() const {
  std::vector<XmlAttribute> result;
  if (empty()) return result;
  for (pugi::xml_attribute a : node_of(node_).attributes()) result.push_back({a.name(), a.value()});
  return result;
}

std::vector<XmlElement> XmlElement::children() const {
  std::vector<XmlElement> result;
  if (empty()) return result;
  for (pugi::xml_node child : node_of(node_).children()) {
    // Passing document_ on gives the child its own share, so it stays usable after its parent
    // element is gone.
    if (child.type() == pugi::node_element) result.push_back(XmlElement(document_, child.internal_object()));
  }
  return result;
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
  std::vector<XmlElement> result;
  for (XmlElement& child : children()) {
    if (child.name() == name) result.push_back(std::move(child));
  }
  return result;
}

XmlElement XmlElement::first_child(std::string_view name) const {
  if (empty()) return {};
  for (pugi::xml_node child : node_of(node_).children()) {
    if (child.type() == pugi::node_element && same(child.name(), name)) {
      return XmlElement(document_, child.internal_object());
    }
  }
  return {};
}

std::string XmlElement::text() const {
  std::string result;
  if (empty()) return result;
  for (pugi::xml_node child : node_of(node_).children()) {
    // Only direct children count: for an element holding x, a child element with y, then z, the
    // result is xz.
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) result += child.value();
  }
  return result;
}

XmlElement parse_xml(std::string_view text, const XmlLimits& limits) {
  if (text.size() > limits.max_bytes) {
    throw XmlParseError(fmt::format("XML document of {} bytes is over the {}-byte limit", text.size(),
                                    limits.max_bytes));
  }
  auto document = std::make_shared<pugi::xml_document>();
  // pugixml never fetches or expands DTD entities. Fragment mode keeps text found outside
  // the root element, so it can be refused below.
  pugi::xml_parse_result result = document->load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
  // Fragment mode accepts input without any element, so empty text passes here and is refused by
  // the root check below.
  if (!result) {
    throw XmlParseError(fmt::format("XML parse error at offset {}: {}", result.offset, result.description()));
  }
  pugi::xml_node root;
  for (pugi::xml_node child : document->children()) {
    // pugixml drops whitespace-only text by default, so line breaks around the root do not trigger
    // this.
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      throw XmlParseError("XML document has text outside its root element");
    }
    if (child.type() != pugi::node_element) continue;
    if (root) throw XmlParseError("XML document has more than one root element");
    root = child;
  }
  if (!root) throw XmlParseError("XML document has no root element");
  check_attributes(root);
  // Moving the pointer hands over ownership only; the nodes stay where they are, so root's pointer
  // remains valid.
  return XmlElement(std::move(document), root.internal_object());
}

}  // namespace offroad
