#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "host/estring.h"
#include "host/xmltree.h"
#include "store/entry.h"

// How far a read of the list file got. Where it read no records, the list
// stays as it was.
enum class ReadEnd {
  notOpened,    // nothing that could be opened lies there
  tooLarge,     // larger than listFileLimit
  notParsed,    // not a document
  withoutRoot,  // parsed, but without a root element
  stopped,      // an entry without a command ended it: the records before it are the list
  whole,        // every entry read
};

// What a read made of the list file.
struct ListRead {
  ReadEnd end = ReadEnd::notParsed;
  std::vector<ENT1> records;
  // Per record, the text of its row: its description attribute as read. A
  // record without one holds its command as its description, while its row
  // is empty.
  std::vector<eString> rows;
  // Whether a save may replace the file: it would lose nothing of it. A
  // missing or empty file counts: replacing it loses nothing.
  bool saveable = false;
};

// About ten thousand entries: the parse tree of a larger file would take
// more of the device's memory than the GUI can spare.
constexpr size_t listFileLimit = 1 << 20;

// The list file is read through one buffer of this size; a chunk shorter
// than that is the last.
constexpr size_t listChunkSize = 2048;

// Fills `buffer` with up to `size` of the file's next bytes and answers how
// many; fewer than `size` only at the file's end.
using ChunkSource = std::function<size_t(char* buffer, size_t size)>;

// Parses the whole file chunk by chunk before a record is made.
ListRead readList(const ChunkSource& source);
// A file's bytes, handed to the parser as a read from disk hands them out.
ListRead readList(const eString& bytes);
// What a read of a file that cannot be read ends with.
ListRead unreadList(ReadEnd end, bool saveable);
// The records and rows of a parsed document, as readList makes them.
ListRead listFromTree(const XMLTreeNode* root);
