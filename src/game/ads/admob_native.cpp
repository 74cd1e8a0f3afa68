/*
 * Copies the textures and texts of one loaded native ad into a panel, then tells the ad which
 * entities show its parts. onEnable picks the ad by _Type from the AdManager facade and hands it
 * to display, which does the rest in one pass. No reference to the ad is kept here, so an ad that
 * loads while the panel is already enabled appears only once onEnable runs again.
 */
#include "game/ads/admob_native.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "sdk/mobileads/native_ad.h"

namespace Zevrin {
namespace {

// The ad knows the displaying parts by their entities' ids.
template <typename T>
sdk::mobileads::AssetHandle handleOf(const engine::Ref<T>& part) {
  // A reference that resolves to nothing gives handle 0, so registration still runs for a part
  // that is not set.
  const T* p = part.get();
  return p ? p->entity().id() : 0;
}

// A registration the ad refuses is tried once more, at once.
template <typename Register>
void registerTwice(Register&& attempt) {
  // The second result is dropped: a part refused twice stays unregistered and display moves on to
  // the next.
  if (!attempt()) attempt();
}

}  // namespace

void AdmobNative::describe(engine::Describe<AdmobNative>& d) {
  d.field("adIcon", &AdmobNative::adIcon)
      .field("BodyImage", &AdmobNative::BodyImage)
      .field("adChoices", &AdmobNative::adChoices)
      .field("adHeadline", &AdmobNative::adHeadline)
      .field("adCallToAction", &AdmobNative::adCallToAction)
      .field("adAdvertiser", &AdmobNative::adAdvertiser)
      .field("_Type", &AdmobNative::_Type);
}

void AdmobNative::onEnable() {
  auto facade = AdManager::Instance();
  if (!facade) return;
  // Stays null when _Type holds a value outside the three enumerators, which is why it is tested
  // below along with the ad itself.
  const std::shared_ptr<sdk::mobileads::NativeAd>* ad = nullptr;
  switch (_Type) {
    case NativeAdTYpe::Native_Small:
      ad = &facade->nativeAd_Small;
      break;
    case NativeAdTYpe::Native_Med:
      ad = &facade->nativeAd_Med;
      break;
    case NativeAdTYpe::Native_Large:
      ad = &facade->nativeAd_Large;
      break;
  }
  if (ad && *ad) display(**ad);
}

void AdmobNative::display(sdk::mobileads::NativeAd& ad) {
  const std::string& icon = ad.iconTexture();
  const std::string& choices = ad.adChoicesLogoTexture();
  // The body image is optional, and front() on an empty list would be undefined behaviour. With
  // several images, the first one is used.
  if (!ad.imageTextures().empty()) {
    if (engine::RawImage* body = BodyImage.get()) body->texture = ad.imageTextures().front();
    ad.registerImages({handleOf(BodyImage)});
  }
  if (engine::RawImage* i = adIcon.get()) i->texture = icon;
  if (engine::RawImage* c = adChoices.get()) c->texture = choices;
  if (engine::Text* t = adHeadline.get()) t->setText(ad.headlineText());
  if (engine::Text* t = adAdvertiser.get()) t->setText(ad.advertiserText());
  if (engine::Text* t = adCallToAction.get()) t->setText(ad.callToActionText());

  registerTwice([&] { return ad.registerIcon(handleOf(adIcon)); });
  registerTwice([&] { return ad.registerAdChoicesLogo(handleOf(adChoices)); });
  registerTwice([&] { return ad.registerHeadline(handleOf(adHeadline)); });
  registerTwice([&] { return ad.registerCallToAction(handleOf(adCallToAction)); });
  registerTwice([&] { return ad.registerAdvertiser(handleOf(adAdvertiser)); });
}

}  // namespace Zevrin
