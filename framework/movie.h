// Thin wrappers over the host's active movie, its casts and cast members,
// and cast member media. Each holds the TVQClass that created it (for the
// value services) and one reference to the host interface it wraps; a
// nonzero host result gives nil, false or empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/moa/moa_director.h"
#include "framework/values.h"

namespace qor {

class TVQClass;
class IVQCast;
class IVQCastMember;
class TVQCastMemberMedia;

class IVQMovie : public virtual IVQUnknown {
public:
  static constexpr MoaID kIID = MoaIDFromText("93076534-5DC9-443B-97C6-FF901F35354D");

  virtual int32_t CurrentFrame() const = 0;
  virtual void GoToFrame(int32_t frame) = 0;
  virtual int32_t TextToNumber(const std::string& text) const = 0;
  virtual std::string NumberToText(int32_t number) const = 0;
  virtual VQPtr<IVQValue> CallHandler(MoaMmSymbol handler, IVQArgList* args) = 0;
  virtual MoaError CallWithWords(MoaWord a, MoaWord b, VQPtr<IVQValue>& result, IVQArgList* args) = 0;
  virtual VQPtr<IVQCast> CastByNumber(int32_t number) = 0;
  virtual VQPtr<IVQCast> CastByName(const std::string& name) = 0;
  virtual int32_t CastCount() const = 0;
  virtual VQPtr<IVQCastMember> MemberByRef(const MoaDrMemberRef& ref) = 0;
  virtual VQPtr<IVQCastMember> MemberByName(const std::string& name) = 0;
  virtual bool Test(MoaLong a, MoaLong b) = 0;
  virtual VQPtr<IVQCast> CastByNameAndFlag(const std::string& name, bool flag) = 0;
  virtual VQPtr<IVQCast> CastByNameAndPath(const std::string& name, const std::string& path) = 0;
  virtual bool TestNumber(MoaLong number) = 0;
};

class IVQCast : public virtual IVQUnknown {
public:
  virtual int32_t Number() const = 0;
  virtual std::string Name() const = 0;
  virtual bool SetName(const std::string& name) = 0;
  virtual VQPtr<IVQCastMember> MemberByNumber(int32_t member) = 0;
  virtual VQPtr<IVQCastMember> MemberByName(const std::string& name) = 0;
  // 0: the first; negative: the one before -n; positive: the one after n.
  virtual int32_t SelectA(int32_t n) const = 0;
  virtual int32_t SelectB(int32_t n) const = 0;
  virtual int32_t MemberNumber(const std::string& name) const = 0;
  virtual VQPtr<IVQCastMember> MemberOp14(int32_t a, int32_t b) = 0;
  virtual bool MemberOp15(int32_t a) = 0;
  virtual VQPtr<IVQCastMember> MemberOp16(int32_t a, IVQCastMember* member) = 0;
  virtual bool MemberOp17(const std::string& name) = 0;
};

class IVQCastMember : public virtual IVQUnknown {
public:
  virtual VQPtr<IVQValue> GetProperty(MoaMmSymbol symbol) const = 0;
  virtual bool SetProperty(MoaMmSymbol symbol, const IVQValue* value) = 0;
  virtual std::string Name() const = 0;
  virtual bool SetName(const std::string& name) = 0;
  virtual MoaDrMemberRef Ref() const = 0;
  virtual VQPtr<TVQCastMemberMedia> Media() = 0;
};

class TVQMovie final : public TVQInterfacedObject, public IVQMovie {
public:
  TVQMovie(TVQClass* owner, IMoaDrMovie* movie);

  int32_t CurrentFrame() const override;
  void GoToFrame(int32_t frame) override;
  int32_t TextToNumber(const std::string& text) const override;
  std::string NumberToText(int32_t number) const override;
  VQPtr<IVQValue> CallHandler(MoaMmSymbol handler, IVQArgList* args) override;
  MoaError CallWithWords(MoaWord a, MoaWord b, VQPtr<IVQValue>& result, IVQArgList* args) override;
  VQPtr<IVQCast> CastByNumber(int32_t number) override;
  VQPtr<IVQCast> CastByName(const std::string& name) override;
  int32_t CastCount() const override;
  VQPtr<IVQCastMember> MemberByRef(const MoaDrMemberRef& ref) override;
  VQPtr<IVQCastMember> MemberByName(const std::string& name) override;
  bool Test(MoaLong a, MoaLong b) override;
  VQPtr<IVQCast> CastByNameAndFlag(const std::string& name, bool flag) override;
  VQPtr<IVQCast> CastByNameAndPath(const std::string& name, const std::string& path) override;
  bool TestNumber(MoaLong number) override;

  IMoaDrMovie* Host() const noexcept { return movie_.get(); }

private:
  ~TVQMovie() override = default;
  VQPtr<IVQCast> WrapCast(IMoaDrCast* cast);
  // Calls with the argument values in a host array; element 0 stays empty
  // when leadingEmpty is set.
  template <class F>
  MoaError WithHostArgs(IVQArgList* args, bool leadingEmpty, F call);

  TVQClass* owner_;  // not owned
  MoaPtr<IMoaDrMovie> movie_;
};

class TVQCast final : public TVQInterfacedObject, public IVQCast {
public:
  TVQCast(TVQClass* owner, IMoaDrCast* cast);

  int32_t Number() const override;
  std::string Name() const override;
  bool SetName(const std::string& name) override;
  VQPtr<IVQCastMember> MemberByNumber(int32_t member) override;
  VQPtr<IVQCastMember> MemberByName(const std::string& name) override;
  int32_t SelectA(int32_t n) const override;
  int32_t SelectB(int32_t n) const override;
  int32_t MemberNumber(const std::string& name) const override;
  VQPtr<IVQCastMember> MemberOp14(int32_t a, int32_t b) override;
  bool MemberOp15(int32_t a) override;
  VQPtr<IVQCastMember> MemberOp16(int32_t a, IVQCastMember* member) override;
  bool MemberOp17(const std::string& name) override;

private:
  ~TVQCast() override = default;
  TVQMovie* Movie() const;

  TVQClass* owner_;  // not owned
  MoaPtr<IMoaDrCast> cast_;
};

class TVQCastMember final : public TVQInterfacedObject, public IVQCastMember {
public:
  TVQCastMember(TVQClass* owner, IMoaDrCastMem* member, const MoaDrMemberRef& ref);

  VQPtr<IVQValue> GetProperty(MoaMmSymbol symbol) const override;
  bool SetProperty(MoaMmSymbol symbol, const IVQValue* value) override;
  std::string Name() const override;
  bool SetName(const std::string& name) override;
  MoaDrMemberRef Ref() const override { return ref_; }
  VQPtr<TVQCastMemberMedia> Media() override;

  IMoaDrCastMem* Host() const noexcept { return member_.get(); }

private:
  ~TVQCastMember() override = default;

  TVQClass* owner_;  // not owned
  MoaPtr<IMoaDrCastMem> member_;
  MoaDrMemberRef ref_;
};

// An image in device-independent form: rows bottom-up, each padded to a
// multiple of 4 bytes, pixels blue-green-red(-unused).
struct TVQBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitsPerPixel = 24;  // 24 or 32
  std::vector<uint8_t> Pixels;

  int32_t RowBytes() const { return ((Width * BitsPerPixel + 31) / 32) * 4; }
};

// A packed bitmap (40-byte header, palette, pixels) as a TVQBitmap; depths
// below 32 bits become 24. False for a malformed bitmap.
bool UnpackBitmap(const uint8_t* data, size_t size, TVQBitmap& out);
// A TVQBitmap as a packed bitmap: 40-byte header, 1 plane, 5000 x 5000 resolution.
std::vector<uint8_t> PackBitmap(const TVQBitmap& bitmap);

class TVQCastMemberMedia final : public TVQInterfacedObject {
public:
  TVQCastMemberMedia(TVQClass* owner, TVQCastMember* member);

  bool GetComposite(MoaHandle& handle);
  bool SetComposite(MoaHandle handle);
  bool GetMedia(const std::string& label, const std::string& format, MoaWord& data);
  bool SetMedia(const std::string& label, const std::string& format, MoaWord data);
  std::string GetText();
  bool SetText(const std::string& text);
  bool GetImage(TVQBitmap& bitmap);
  bool SetImage(const TVQBitmap& bitmap, bool flag);
  void FreeHandle(MoaHandle handle);

private:
  ~TVQCastMemberMedia() override = default;
  MoaMmSymbol Symbol(const std::string& name) const;
  bool SetMediaWithOptions(const std::string& label, const std::string& format, MoaWord data, MoaLong options);
  MoaPtr<IMoaHandles> Handles() const;
  // The bytes of a handle.
  std::vector<uint8_t> HandleBytes(MoaHandle handle);
  // A new handle holding the bytes; nil when the host has none.
  MoaHandle NewHandleWith(const void* data, size_t size);

  TVQClass* owner_;        // not owned
  VQPtr<TVQCastMember> member_;
};

} // namespace qor
