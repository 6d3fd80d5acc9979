// A card project on disk for the tests of opening and saving: the source files of its samples, opening a
// project into a card and the boxes the services were asked to show.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json_writer.h"
#include "import/source_files_fixture.h"
#include "project/project_file.h"

namespace vorp {

class ProjectTest : public SourceFilesTest {
 protected:
  Card load(const std::string& path) {
    Card card;
    loop.run(vorp::load(card, services, path));
    return card;
  }

  // The failure text of loading the path into the card.
  std::string loadFailure(Card& card, const std::string& path) {
    try {
      loop.run(vorp::load(card, services, path));
    } catch (...) {
      return failureText(std::current_exception());
    }
    ADD_FAILURE() << "loading " << path << " did not fail";
    return {};
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> shown;
    for (const auto& call : services.calls()) {
      if (call.service == "showMessage")
        shown.push_back(call.message + " (" + call.box.title + ", " + call.box.kind + ")");
    }
    return shown;
  }
};

// A path as a JSON string literal, for project texts written by hand.
inline std::string quoted(const std::string& text) {
  std::string literal;
  appendJsonString(literal, text);
  return literal;
}

inline std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::vector<std::int16_t> framesOf(const Sample& sample) {
  return sample.data ? *sample.data : std::vector<std::int16_t>{};
}

}  // namespace vorp
