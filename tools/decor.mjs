export const backgroundSvgs = () => [];
export const brushSvgs = () => [];
export const paperSvgs = () => [];
export const patternSvgs = () => [];
export const paperMaskSvg = () => ({});
