#pragma once
// The raw side of the property-list benchmarks: what a program using libplist
// alone does with a parsed list — visit every node and every string's bytes.

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>

namespace bench {

inline std::size_t touchEveryNode(plist_t node) {
  std::size_t n = 1;
  if (plist_get_node_type(node) == PLIST_ARRAY) {
    plist_array_iter it = nullptr;
    plist_array_new_iter(node, &it);
    for (;;) {
      plist_t child = nullptr;
      plist_array_next_item(node, it, &child);
      if (!child) break;
      n += touchEveryNode(child);
    }
    std::free(it);
  } else if (plist_get_node_type(node) == PLIST_STRING) {
    uint64_t length = 0;
    n += plist_get_string_ptr(node, &length) ? length : 0;
  }
  return n;
}

}  // namespace bench
