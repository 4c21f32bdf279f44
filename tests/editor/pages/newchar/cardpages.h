#pragma once

// New-character pages as the card writes them.

namespace CardPages {

// Three characters: a full card (media, words with a reading, memory aid, two look-alike rows),
// a card with one empty row of each kind, and a card with words and one look-alike row.
inline const char *threeCharacters()
{
    return "szData ={data_arr:["
           "{font:[\"天\",\"tiān\",\"tian.mp3\"],videoSrc:\"../media/tian.mp4\","
           "fontFx:[\"音序:T\",\"部首:大\",\"结构:独体字\",\"反义词:地\",\"笔画数:4\"],bs:\"tian_bs.png\","
           "sy:[\"天空；一昼夜。\",\"tian_sy.mp3\"],sz_bg:\"tian.png\",jf:[[\"“一”和“大”合成天。\",\"tian_jf.png\"]],"
           "zc:[[\"<span class='main-color'>天空</span>\",\"tiankong.mp3\"],[\"<span class='zc-py'>今<i>jīn</i></span>天\",\"\"]],"
           "zj:[\"蓝蓝的<span class='main-color'>天空</span>。\",\"tian_zj.mp3\"],"
           "by:{\"夫\":[\"丈夫\",\"\",\"夫人\"],\"夭\":[\"夭折\",\"\",\"\"]},sxts:[\"两横上短下长。\",\"tian_sx.mp3\"]},"
           "{font:[\"地\",\"dì\",\"\"],videoSrc:\"\",fontFx:[],bs:\"\",sy:[\"\",\"\"],sz_bg:\"\",jf:[[\"\",\"\"]],zc:[[\"\"]],"
           "zj:[\"\",\"\"],by:\"\",sxts:[\"\",\"\"]},"
           "{font:[\"人\",\"rén\",\"\"],videoSrc:\"\",fontFx:[\"部首:人\"],bs:\"\",sy:[\"能制造工具的高等动物。\",\"\"],sz_bg:\"\","
           "jf:[[\"一撇一捺。\",\"\"]],zc:[[\"<span class='main-color'>人们</span>\",\"\"],[\"大人\",\"\"]],"
           "zj:[\"<span class='main-color'>人们</span>在公园里散步。\",\"\"],by:{\"入\":[\"入口\",\"出入\",\"\"]},"
           "sxts:[\"撇捺舒展。\",\"\"]}"
           "]}";
}

// The first record of threeCharacters() cut off in the middle.
inline const char *truncated()
{
    return "szData ={data_arr:[{font:[\"天\",\"tiān\",\"tian.mp3\"],videoSrc:\"../media/ti";
}

} // namespace CardPages
