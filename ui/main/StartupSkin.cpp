/*
 * Ties button ids to their pictures and accessible names, and uses the tables for two jobs:
 * SkinButton dresses one button from a row, and Preload lists the rows' pictures for decoding
 * ahead. Both build their paths from the rows through style::File, so a picture replaced in a
 * table is replaced for both. Preload helps only if it runs before the buttons are skinned.
 */
#include "ui/main/StartupSkin.h"

#include <QStringList>

#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/PicturePreload.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"

namespace startupskin {

using namespace mainlayout;
namespace style = skin::style;

const ButtonPictures kWindowButtons[7] = {
    {IDC_PAY, "\\Pic\\导航按钮-充值-正常状态.jpg", "\\Pic\\导航按钮-充值-划过状态.jpg", "充值"},
    {IDC_EXCHANGE, "\\Pic\\导航按钮-兑换-正常状态.jpg", "\\Pic\\导航按钮-兑换-划过状态.jpg",
     "兑换"},
    {IDC_FORUM, "\\Pic\\导航按钮-论坛-正常状态.jpg", "\\Pic\\导航按钮-论坛-划过状态.jpg", "论坛"},
    {IDC_SIGN_IN, "\\Pic\\主界面登陆按钮-正常状态.jpg", "\\Pic\\主界面登陆按钮-划过状态.jpg",
     "登录"},
    {IDC_CLOSE, "\\Pic\\窗口按钮-关闭按钮-正常状态.jpg", "\\Pic\\窗口按钮-关闭按钮-划过状态.jpg",
     "关闭"},
    {IDC_MINIMIZE, "\\Pic\\窗口按钮-最小化按钮-正常状态.jpg",
     "\\Pic\\窗口按钮-最小化按钮-划过状态.jpg", "最小化"},
    {IDC_QUICK_REGISTER, "\\Pic\\快速注册-正常状态.jpg", "\\Pic\\快速注册-划过状态.jpg",
     "快速注册，领取专属特权"},
};

const ButtonPictures kHeaderButtons[2] = {
    {IDC_POINTS_HELP, "\\Pic\\积分提示文字-正常状态.jpg", "\\Pic\\积分提示文字-划过状态.jpg",
     "积分说明"},
    {IDC_ACCOUNT_MENU, "\\Pic\\帐号下拉按钮-正常状态.jpg", "\\Pic\\帐号下拉按钮-划过状态.jpg",
     "账号菜单"},
};

void SkinButton(CButtonST* button, const ButtonPictures& pictures) {
    const QColor& grey = style::kSkinGrey;  // the pictures' own background
    QPalette palette = button->palette();
    // CButtonST fills its whole area with this colour first, so it shows where the grey is keyed
    // out of a picture.
    palette.setColor(QPalette::Button, grey);
    button->setPalette(palette);
    // SetPictures takes hover before normal, the reverse of the table's order.
    button->SetPictures(skin::LoadPicture(style::File(pictures.hover)), grey,
                        skin::LoadPicture(style::File(pictures.normal)), grey);
    button->setAccessibleName(QString::fromUtf8(pictures.name));
}

void Preload() {
    // In the order the window takes them.
    QStringList stills;
    for (const ButtonPictures& button : kWindowButtons) {
        stills << style::File(button.normal) << style::File(button.hover);
    }
    for (const ButtonPictures& button : kHeaderButtons) {
        stills << style::File(button.normal) << style::File(button.hover);
    }
    // With two pictures for each of the nine buttons, this makes twenty stills; the loading
    // picture goes in a list of its own.
    stills << style::File(style::kDefaultFace) << style::File(style::kSignedOutBackground);
    skin::PreloadPictures(stills, {style::File(style::kPageLoading)});
}

}  // namespace startupskin
