// The store with its settings in place for the card project commands, and the steps of those commands as
// the page sends them.
#pragma once

#include <string>

#include "store/store_fixture.h"

namespace vorp {

class ProjectTest : public StoreTest {
 protected:
  void SetUp() override {
    writeStandardSettings();
    start();
  }

  // The host makes no folders, so a write into a missing one fails (also for root, unlike a read-only
  // folder).
  std::string unwritablePath() const { return dir.file("missing/strings.vorpaudioproj"); }
  std::uint64_t cardIdAt(std::size_t index) const { return snapshot()["cards"][index]["id"]; }
  void close(std::size_t index) { send("closeCard", {{"index", index}, {"cardId", cardIdAt(index)}}); }
  void rename(const std::string& name) {
    send("setCardName", {{"cardId", selectedCardId()}, {"name", name}});
  }
  // A card saved to `path`, then closed.
  void saveProject(const std::string& path) {
    makeCardWithSample("Piano_A3.wav");
    services.answerSave(path);
    send("saveCard");
    close(snapshot()["selectedCardIndex"]);
  }
};

}  // namespace vorp
