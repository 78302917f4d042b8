/*
 * Owns one TextLoader per file name; looking up a name that was never added gives empty text or
 * nullptr, not an exception.
 */
#include "game/lib/TextManager.h"

void TextManager::addFile(const std::string& fileName) {
  // Adding a name again destroys its old loader, so pointers obtained earlier from loader() become
  // invalid.
  loaders_[fileName] = std::make_unique<TextLoader>(fileName);
}

std::string TextManager::getLoadText(const std::string& fileName) const {
  const TextLoader* l = loader(fileName);
  return l ? l->getText() : std::string();
}

const TextLoader* TextManager::loader(const std::string& fileName) const {
  auto it = loaders_.find(fileName);
  return it == loaders_.end() ? nullptr : it->second.get();
}
