#pragma once

#include "api.h"
#include "estring.h"

// One element of a parsed document; names and attribute values are
// ISO-8859-1 bytes. A character beyond U+00FF has no such byte: it is
// handed out as XMLSubstitute, a control byte that no document can hold
// itself, so a value that holds one tells that characters were lost.
constexpr char XMLSubstitute = '\x1A';

class HOST_API XMLTreeNode {
 public:
  XMLTreeNode(const XMLTreeNode&) = delete;
  XMLTreeNode& operator=(const XMLTreeNode&) = delete;
  ~XMLTreeNode();

  const char* GetType() const;                            // element name
  const char* GetAttributeValue(const char* name) const;  // null when absent
  XMLTreeNode* GetChild() const;
  XMLTreeNode* GetNext() const;

  // How the parser builds the tree is the host's business.
  struct Impl;

 private:
  XMLTreeNode();
  Impl* d;
};

class HOST_API XML_Parser {
 public:
  explicit XML_Parser(const char* encoding);
  XML_Parser(const XML_Parser&) = delete;
  XML_Parser& operator=(const XML_Parser&) = delete;
  virtual ~XML_Parser();

  // Feeds one chunk; non-zero while the document is acceptable.
  int Parse(const char* buffer, int length, int isFinal);

 protected:
  virtual void StartElement(const char* name, const char** attributes) = 0;
  virtual void EndElement() = 0;

 private:
  struct Impl;
  Impl* d;
};

// Builds the whole element tree; the tree goes with the parser.
class HOST_API XMLTreeParser : public XML_Parser {
 public:
  explicit XMLTreeParser(const char* encoding);
  ~XMLTreeParser() override;
  XMLTreeNode* RootNode() const;

  struct Impl;

 protected:
  void StartElement(const char* name, const char** attributes) override;
  void EndElement() override;

 private:
  Impl* d;
};
