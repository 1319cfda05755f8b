#pragma once
// A box: a titled frame around a content view, or a separator line. The
// content view is the box's one subview and is owned by it.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

class Box : public View {
 public:
  enum class BoxType { Primary, Secondary, Separator, Custom };

  explicit Box(Rect frame = {});
  std::string className() const override { return "Box"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  BoxType boxType() const { return boxType_; }
  void setBoxType(BoxType type) { boxType_ = type; }
  bool isTransparent() const { return transparent_; }
  void setTransparent(bool transparent) { transparent_ = transparent; }

  // Always present (a plain view at first); replacing it removes the old one.
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<View> view);
  // The content view follows the box's size.
  void setFrame(const Rect& frame) override;

 private:
  std::string title_;
  BoxType boxType_ = BoxType::Primary;
  bool transparent_ = false;
  std::shared_ptr<View> contentView_;
};

}  // namespace platform::ui
