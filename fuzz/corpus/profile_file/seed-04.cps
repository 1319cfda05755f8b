Name=日本語のプロファイル
Value=a=b=c
