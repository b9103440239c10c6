#include "host/xmltree.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "standin/xml/latin1.h"
#include "standin/xml/parent.h"

// expat's handle type has the same name as the host's parser class.
#define XML_Parser XML_ParserHandle
#include <expat.h>
#undef XML_Parser

namespace {

// Expat reports UTF-8; the host wants the Latin-1 bytes that the document held.
// A character beyond U+00FF has no such byte and becomes one XMLSubstitute.
// Plain ASCII, by far the most common, passes through uncopied.
const char* toLatin1(const char* utf8, std::string& scratch) {
  auto p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p && *p < 0x80) ++p;
  if (!*p) return utf8;
  scratch.assign(utf8, reinterpret_cast<const char*>(p));
  while (*p) {
    unsigned code = standin::nextLatin1(p);
    scratch += code == standin::notLatin1 ? XMLSubstitute : char(code);
  }
  return scratch.c_str();
}

}  // namespace

struct XMLTreeNode::Impl {
  static Impl& of(XMLTreeNode& node) { return *node.d; }
  static const Impl& of(const XMLTreeNode& node) { return *node.d; }

  static XMLTreeNode* create(const char* type) {
    std::unique_ptr<XMLTreeNode> node(new XMLTreeNode);
    node->d->type = type;
    return node.release();
  }

  XMLTreeNode* addChild(XMLTreeNode& self, const char* type) {
    std::unique_ptr<XMLTreeNode> child(create(type));
    child->d->parent = &self;
    children.push_back(child.get());
    XMLTreeNode* added = child.release();
    if (children.size() > 1) children[children.size() - 2]->d->next = added;
    return added;
  }

  // `attributes` as expat hands them: name, value, ..., null.
  void setAttributes(const char** given) {
    size_t count = 0;
    while (given[2 * count]) ++count;
    attributes.reserve(count);
    for (; *given; given += 2) attributes.emplace_back(given[0], given[1]);
  }

  eString type;
  std::vector<std::pair<eString, eString>> attributes;
  std::vector<XMLTreeNode*> children;
  XMLTreeNode* parent = nullptr;
  XMLTreeNode* next = nullptr;
};

XMLTreeNode::XMLTreeNode() : d(new Impl) {}

XMLTreeNode::~XMLTreeNode() {
  // Deleting level by level keeps the stack flat however deep the document nests.
  std::vector<XMLTreeNode*> doomed;
  doomed.swap(d->children);
  while (!doomed.empty()) {
    XMLTreeNode* node = doomed.back();
    doomed.pop_back();
    std::vector<XMLTreeNode*>& below = node->d->children;
    doomed.insert(doomed.end(), below.begin(), below.end());
    below.clear();
    delete node;
  }
  delete d;
}

const char* XMLTreeNode::GetType() const { return d->type.c_str(); }

const char* XMLTreeNode::GetAttributeValue(const char* name) const {
  for (const auto& attribute : d->attributes)
    if (attribute.first == name) return attribute.second.c_str();
  return nullptr;
}

XMLTreeNode* XMLTreeNode::GetChild() const { return d->children.empty() ? nullptr : d->children.front(); }

XMLTreeNode* XMLTreeNode::GetNext() const { return d->next; }

const XMLTreeNode* standin::parentNode(const XMLTreeNode& node) { return XMLTreeNode::Impl::of(node).parent; }

struct XML_Parser::Impl {
  Impl(XML_Parser* owner, const char* encoding) : owner(owner), expat(XML_ParserCreate(encoding)) {
    if (!expat) throw std::bad_alloc();
    // Expat's default limit on entity amplification stays in force, and
    // without a handler for them external entities are never loaded.
    XML_SetUserData(expat, this);
    XML_SetElementHandler(expat, onStart, onEnd);
  }
  ~Impl() { XML_ParserFree(expat); }

  // A handler's exception must not unwind through expat: park it, stop
  // the parser, and let Parse rethrow it.
  template <typename Handler>
  void guarded(Handler handler) {
    if (pending) return;
    try {
      handler();
    } catch (...) {
      pending = std::current_exception();
      XML_StopParser(expat, XML_FALSE);
    }
  }

  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto impl = static_cast<Impl*>(data);
    impl->guarded([&] {
      size_t count = 0;
      while (attributes[count]) ++count;
      // Kept from element to element: no allocation once they are large enough.
      if (impl->texts.size() < count + 1) impl->texts.resize(count + 1);
      impl->pointers.clear();
      for (size_t i = 0; i < count; ++i) impl->pointers.push_back(toLatin1(attributes[i], impl->texts[i]));
      impl->pointers.push_back(nullptr);
      impl->owner->StartElement(toLatin1(name, impl->texts[count]), impl->pointers.data());
    });
  }

  static void XMLCALL onEnd(void* data, const XML_Char*) {
    auto impl = static_cast<Impl*>(data);
    impl->guarded([&] { impl->owner->EndElement(); });
  }

  XML_Parser* owner;
  XML_ParserHandle expat;
  std::exception_ptr pending;
  std::vector<std::string> texts;  // converted names and values of one element
  std::vector<const char*> pointers;
};

XML_Parser::XML_Parser(const char* encoding) : d(new Impl(this, encoding)) {}

XML_Parser::~XML_Parser() { delete d; }

int XML_Parser::Parse(const char* buffer, int length, int isFinal) {
  // Expat keeps failing once it has failed or been stopped.
  bool ok = XML_Parse(d->expat, buffer, length, isFinal) == XML_STATUS_OK;
  if (d->pending) std::rethrow_exception(std::exchange(d->pending, nullptr));
  return ok;
}

struct XMLTreeParser::Impl {
  XMLTreeNode* root = nullptr;
  XMLTreeNode* current = nullptr;
};

XMLTreeParser::XMLTreeParser(const char* encoding) : XML_Parser(encoding), d(new Impl) {}

XMLTreeParser::~XMLTreeParser() {
  delete d->root;
  delete d;
}

XMLTreeNode* XMLTreeParser::RootNode() const { return d->root; }

void XMLTreeParser::StartElement(const char* name, const char** attributes) {
  using Node = XMLTreeNode::Impl;
  // Expat refuses a second document element, so no current node means the first.
  XMLTreeNode* node =
      d->current ? Node::of(*d->current).addChild(*d->current, name) : (d->root = Node::create(name));
  Node::of(*node).setAttributes(attributes);
  d->current = node;
}

void XMLTreeParser::EndElement() { d->current = XMLTreeNode::Impl::of(*d->current).parent; }
