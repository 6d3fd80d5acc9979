// A whole file's bytes for a reader that only looks at them: a read-only mapping of the file where the host
// makes one, else a copy in memory.
//
// A mapping shows the file as it is on the disk, so a file that another program shrinks or rewrites while a
// reader runs would change under it. `read` therefore runs the reader and then checks the file: when it
// changed meanwhile, the reader's result (or failure) is dropped and the host's read failure is thrown.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorp {

class FileBytes {
 public:
  // What holds the bytes.
  class Holder {
   public:
    virtual ~Holder() = default;
    virtual std::span<const std::uint8_t> bytes() const = 0;
    // Throws the host's failure when the bytes are no longer the file's.
    virtual void checkUnchanged() const = 0;
  };

  explicit FileBytes(std::vector<std::uint8_t> copy);
  explicit FileBytes(std::unique_ptr<Holder> holder) : holder_(std::move(holder)) {}

  // The reader's result over the bytes; the host's failure instead when the file changed while it ran.
  template <typename Reader>
  auto read(Reader&& reader) const {
    using Result = std::invoke_result_t<Reader&, std::span<const std::uint8_t>>;
    std::optional<Result> result;
    std::exception_ptr failure;
    try {
      result.emplace(reader(holder_->bytes()));
    } catch (...) {
      failure = std::current_exception();
    }
    holder_->checkUnchanged();
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }

 private:
  std::unique_ptr<Holder> holder_;
};

inline FileBytes::FileBytes(std::vector<std::uint8_t> copy) {
  class Copy final : public Holder {
   public:
    explicit Copy(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }
    void checkUnchanged() const override {}

   private:
    std::vector<std::uint8_t> bytes_;
  };
  holder_ = std::make_unique<Copy>(std::move(copy));
}

}  // namespace vorp
