// The digests of the announcements already shown (infotable).
// Looked up and added from the announcement worker's own store.
#include "store/data_store.h"
#include "store/statement.h"

namespace store {

int DataStore::addSeenMessage(std::string_view digest) {
    return writeOne("Insert Into [infotable] ([myzw]) Values (?)",
                    [&](Statement& st) { st.bind(1, digest); });
}

std::optional<int> DataStore::countSeenMessage(std::string_view digest) const {
    return countRows("Select count(*) From [infotable] Where [myzw]=?",
                     [&](Statement& st) { st.bind(1, digest); });
}

}  // namespace store
