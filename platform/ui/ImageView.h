/*
 * Holds the shown image by shared_ptr, so the view keeps its image alive even after the name
 * registry drops it. It also holds a scaling mode, defaulting to proportional shrinking, and an
 * editable flag. Each setter only stores its value.
 */
#pragma once
// A view that shows an image.

#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class ImageView : public Control {
 public:
  enum class Scaling { ProportionallyDown, AxesIndependently, None, ProportionallyUpOrDown };

  explicit ImageView(Rect frame = {}) : Control(frame) {}
  std::string className() const override { return "ImageView"; }

  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
  Scaling imageScaling() const { return scaling_; }
  void setImageScaling(Scaling scaling) { scaling_ = scaling; }
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }

 private:
  std::shared_ptr<Image> image_;
  Scaling scaling_ = Scaling::ProportionallyDown;
  bool editable_ = false;
};

}  // namespace platform::ui
